#pragma once

// The five analysis programs of the service menu; each charges its own game time.
void FieldFromEmissions();
void FieldInterpolation();
void AirQualityForecast();
void SourceDetection();
void ArchiveMenu();
