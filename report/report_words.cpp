/*
 * Turns an enterprise's class into its word; anything but the two named classes reads АВАР.
 */
#include "report/report_words.h"

const char* EnterpriseClassWord(EnterpriseClass c) {
  switch (c) {
    case EnterpriseClass::kWithinMpe:
      return "НОРМ";
    case EnterpriseClass::kExceeded:
      return "ПРЕВ";
    case EnterpriseClass::kAccident:
      break;
  }
  return "АВАР";
}
