// The media modules' part in the library's start and stop
// (library/start_stop.cpp runs the steps in their order).
#pragma once

namespace tavro::lifecycle {

void resetDrawingColours();
void closeWaveOutput();

}  // namespace tavro::lifecycle
