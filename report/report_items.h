#pragma once

#include "report/report_record.h"

// The five items, each drawn over the report's background and ended by the trainee's key.
void ReportPastNight(ReportWork& work);
void ReportWorstSquare(ReportWork& work);
void ReportWorstIngredient(ReportWork& work);
void ReportEnterprises(ReportWork& work);
void ReportTomorrow(ReportWork& work);
