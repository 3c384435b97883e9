// Serial ports as sysfs describes them, with the USB identity of the ports
// that USB serial adapters provide.
#pragma once

#include <string>
#include <vector>

namespace tavro::platform {

struct SerialPort {
    std::string name;    // "ttyUSB0"
    std::string device;  // "/dev/ttyUSB0"
    std::string driver;  // "ftdi_sio", "serial8250", ...
    // Of a port on a USB device: the device's ids (four lower-case hex
    // digits) and its serial number; empty otherwise.
    std::string usbVendor;
    std::string usbProduct;
    std::string usbSerial;
};

// The root of sysfs: "/sys", or the folder the environment variable
// TAVRO_SYSFS names (a made-up device tree for tests and demonstrations).
std::string sysfsRoot();

// The serial ports under `sysRoot` + "/class/tty", sorted by name: every
// tty with a device behind it, except the legacy ports where no UART
// answers (type 0).
std::vector<SerialPort> serialPorts(const std::string &sysRoot = sysfsRoot());

// Whether `device` opens for reading and writing as a terminal (without
// becoming this process's controlling terminal, and without waiting for a
// carrier).
bool serialPortOpens(const std::string &device);

}  // namespace tavro::platform
