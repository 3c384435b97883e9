// The core's part in the library's start and stop (library/start_stop.cpp
// runs the steps in their order).
#pragma once

namespace tavro::lifecycle {

// Texts, files and system facts.
void resetCodePageConversion();
void cacheSystemVersion();

// Numbered buffer slots, shared by the buffers and application control.
void emptyProgramStartSlots();
void freeProgramStartSlots();

// Registry registration values.
void resetRegistrationValues();

// Lets the threads of the thread slots end and joins them.
void stopThreadSlots();

// Error channel.
void closeErrorChannel();

}  // namespace tavro::lifecycle
