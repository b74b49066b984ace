#pragma once

class GameWatcher;

// The labs' timetable, in minutes from the dispatch: a sample needs a quarter of an hour on the
// road and half an hour at the point; an emission analysis keeps the lab out for four hours. No
// lab is sent after the latest dispatch minute.
inline constexpr int kLatestPointDispatch = 1080;
inline constexpr int kPointArrival = 15;
inline constexpr int kPointWork = 45;
inline constexpr int kPointReturn = 15;
inline constexpr int kLatestEnterpriseDispatch = 960;
inline constexpr int kEnterpriseArrival = 30;
inline constexpr int kEnterpriseWork = 210;
inline constexpr int kEnterpriseReturn = 30;

// Main-menu item 5: a mobile laboratory sent to a point of the city or to an enterprise.
void DispatchMobileLab(GameWatcher& watcher);

// The two dispatches of SelectedLab.
void SendLabToPoint(GameWatcher& watcher);
void SendLabToEnterprise(GameWatcher& watcher);
