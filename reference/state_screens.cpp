/*
 * Tells how things stand at the current minute: faulty stations, the repair crew and the mobile
 * labs. Each public function builds its box for World.clock.minute and hands it to ShowStateBox,
 * which shows it and then charges the time. The box thus describes the minute before the charge.
 */
#include <string>
#include <vector>

#include "console/boxes.h"
#include "console/scoped_screen.h"
#include "console/text_layout.h"
#include "reference/reference_screens.h"
#include "reference/screen_cost.h"
#include "world/predicates.h"
#include "world/world_state.h"

namespace {

InfoBoxSpec StationStateBox(std::int32_t t) {
  std::string numbers;
  int faulty = 0;
  for (int s = 1; s <= kStationCount; ++s) {
    const bool working = StationWorking(s, t);
    // Opening this screen also refreshes the stored working flag of every station, not just the
    // text.
    World.stations[s].working = working ? 1 : 0;
    if (!working) {
      ++faulty;
      numbers += FormatInt(s, 4);
    }
  }
  if (faulty == 0) {
    return MakeInfoBox({7, 10, 60, 13}, " СОСТОЯНИЕ ССК: ",
                       {"         Все станции контроля", "       функционируют исправно."});
  }
  return MakeInfoBox({7, 10, 60, 14}, " СОСТОЯНИЕ ССК: ",
                     {"  В настоящий момент среди ССК неисправных " + FormatInt(faulty, 2) + ".",
                      (faulty == 1 ? "     Ее номер: " : "     Их номера: ") + numbers});
}

InfoBoxSpec CrewLocationBox(std::int32_t t) {
  const std::string title = "МЕСТОНАХОЖДЕНИЕ РЕМОНТНОЙ БРИГАДЫ:";
  if (CrewFree(t)) return MakeInfoBox({7, 11, 60, 13}, title, {"Ремонтная бригада свободна."});
  // The busy text needs a second line, hence the bottom row of 14 instead of 13.
  return MakeInfoBox({7, 11, 60, 14}, title,
                     {"Ремонтная бригада выполняет работы ",
                      "на станции с номером " + std::to_string(World.crew.station) + "."});
}

// The first case that holds tells where lab l is at minute t.
std::vector<std::string> WhereTheLabIs(int l, std::int32_t t) {
  const MobileLab& lab = World.labs[l];
  if (LabAvailable(l, t)) return {"находится в центре управления."};
  // With arriveAt 100 and workEndAt 130 the lab is on its way up to minute 100, on site from 101
  // to 130 and returning from 131. LabAvailable is asked first, so for a free lab these times do
  // not count.
  if (t <= lab.arriveAt) return {"направлена для проведения анализов."};
  if (t > lab.workEndAt) return {" возвращается в центр управления."};
  // Without the call to the enterprise the lab waits idle at its gate.
  if (lab.task == 2 && World.sources[lab.source].labAccepted == 0) {
    return {"находится на предприятии N:" + FormatInt(lab.source, 2) + ",",
            "но не может приступить к анализу выбросов", "ввиду отсутствия Вашего звонка ",
            "руководству предприятия."};
  }
  // Task 1 is an analysis at a map point; any other task left by now is one at an enterprise.
  if (lab.task == 1) {
    return {"Проводит анализ воздуха в точке",
            "с координатами " + FormatInt(lab.x, 2) + "," + FormatInt(lab.y, 2) + "."};
  }
  return {"Проводит анализ выбросов на", "предприятии N" + FormatInt(lab.source, 2) + "."};
}

// The box grows downwards from row 12 with its lines, title included.
InfoBoxSpec LabLocationBox(std::int32_t t) {
  InfoBoxSpec box = MakeInfoBox({}, "МЕСТОНАХОЖДЕНИЕ ПСК:", {});
  for (int l = 1; l <= kLabCount; ++l) {
    box.lines[++box.count] = "Передвижная станция N " + FormatInt(l, 2);
    for (const std::string& line : WhereTheLabIs(l, t)) box.lines[++box.count] = line;
  }
  // The frame waits for the final count: a title and two labs with one line of state each would
  // make 5 lines and a bottom row of 17.
  box.frame = {7, 12, 60, 12 + box.count};
  return box;
}

void ShowStateBox(const InfoBoxSpec& box) {
  {
    const ScopedScreen saved;
    InfoBox(box);
  }
  ChargeReferenceScreen();
}

}  // namespace

void ShowStationState() {
  ShowStateBox(StationStateBox(World.clock.minute));
}

void ShowCrewLocation() {
  ShowStateBox(CrewLocationBox(World.clock.minute));
}

void ShowLabLocation() {
  ShowStateBox(LabLocationBox(World.clock.minute));
}
