// The computer-requirements check of the setup window: the requirements
// from the section "PCREQ" of the product's definition file, compared with
// the computer (C00_ComparePcPower), and the three texts of the
// requirements panel (criteria names, required values, measured values)
// from the language texts 108 to 120.
#pragma once

#include <cstdint>
#include <string>

namespace tavro::setup::window {

struct PcValues {
    int32_t performance = 1;  // relative performance; the required one is the reference
    int32_t ramKb = 8000;
    int32_t freeHdKb = 1000;
    int32_t resX = 640, resY = 350;
    int32_t depthBits = 4;
};

// The requirements of `dfxFile`, section "PCREQ" (RelPerform, RamKB,
// FreeHdKB, ScrResX, ScrResY, ScrColDepthBits), each missing one at its
// default. A negative value is taken as 0 and a performance below 1 as 1 (it
// is the reference that measured performance is divided by); each such
// value is logged.
PcValues ReadPcRequirements(const std::string &dfxFile);

struct PcCheck {
    PcValues required;
    PcValues measured;
    bool shortfall = false;
};

// Measures the computer against the requirements (memory: no minimum of
// available memory; disk: the file system of the root folder; the screen
// as the window system reports it).
PcCheck CheckComputer(const PcValues &required);

// LblPcWp0: text 111 (title) and the criteria names 112 to 116.
std::string CriteriaText();
// LblPcWp2: text 117 and the required values, each after text 120.
std::string RequiredText(const PcValues &required);
// LblPcWp1: text 118 and the measured values (performance as a percentage
// of the required one).
std::string MeasuredText(const PcCheck &check);

}  // namespace tavro::setup::window
