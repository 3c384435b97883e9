// The record layer's part in the library's start and stop
// (library/start_stop.cpp runs the steps in their order).
#pragma once

namespace tavro::lifecycle {

// Registers what the record layer provides to the layers below it.
void provideRecordsServices();

// Header record.
void copyHeaderIdentifier();
void resetHeaderState();
void resetBirthNumberMode();

// Record database.
void closeWideSortTable();
// Hands the database program's data-cache folder to the record database.
void takeDatabaseCachePath();

// Messages with the database program.
void unregisterFromDatabase();

}  // namespace tavro::lifecycle
