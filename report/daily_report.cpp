#include "report/daily_report.h"

void DailyReport() {}
