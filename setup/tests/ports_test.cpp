// The port-settings window over a made-up sysfs tree of USB serial adapters
// (TAVRO_SYSFS) with the registry store of the test's root, and the picture
// window of "BitmapPanel".
#include "window_fixture.h"

#include "window/picture_window.h"
#include "window/set_ports.h"

#include "support/scoped_env.h"

#include "tavrolib/c17_registry.h"

#include <QPainter>
#include <QTest>
#include <QTimer>

namespace {

using tavro::setup::test::WindowTest;
using tavro::setup::window::TSetPorts;
using tavro::test::writeFile;
namespace fs = std::filesystem;

// Every adapter's registry key is this prefix, the serial, and "\0000"; key() builds it and can
// append a subkey.
const std::string kKeyPrefix = "SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS\\VID_0403+PID_6001+";

std::string registry(const std::string &key, const char *name)
{
    // The buffer starts as an empty string and holds at most 300 characters plus the terminator.
    char value[301] = "";
    C17_GetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key.c_str(), name, value, sizeof value);
    return value;
}

class PortsTest : public WindowTest {
protected:
    // Points the port code at the sys folder under the test's root, so only the adapters built by
    // adapter() exist.
    PortsTest() { env.set("TAVRO_SYSFS", path("sys")); }

    // An FTDI adapter `serial` behind /dev/<tty>, with the port name the
    // registry store keeps for it.
    void adapter(const std::string &tty, const std::string &serial, const std::string &port)
    {
        // For "ttyUSB0", substr(6) is "0", so the USB device folder is devices/usb1/1-0 and the
        // tty sits under its interface 1-0:1.0.
        const std::string usb = "devices/usb1/1-" + tty.substr(6);
        fs::create_directories(path("sys/" + usb + "/1-0:1.0/" + tty));
        writeFile(path("sys/" + usb + "/idVendor"), "0403\n");
        writeFile(path("sys/" + usb + "/idProduct"), "6001\n");
        writeFile(path("sys/" + usb + "/serial"), serial + "\n");
        fs::create_directories(path("sys/class/tty/" + tty));
        // The link lies in sys/class/tty/<tty>, so three ".." steps reach sys and the target
        // resolves to the tty inside the USB device folder.
        fs::create_directory_symlink("../../../" + usb + "/1-0:1.0/" + tty, path("sys/class/tty/" + tty + "/device"));
        // The port name goes under the "Device Parameters" subkey, where the port window reads and
        // store writes PortName.
        C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key(serial, "\\Device Parameters").c_str(), "PortName",
                               port.c_str());
    }
    static std::string key(const std::string &serial, const std::string &more = "")
    {
        return kKeyPrefix + serial + "\\0000" + more;
    }

    tavro::test::ScopedEnv env;
};

QStringList items(const QComboBox &box)
{
    QStringList list;
    for (int i = 0; i < box.count(); ++i)
        list << box.itemText(i);
    return list;
}

TEST_F(PortsTest, TwoAdaptersOnCom7AndCom9)
{
    adapter("ttyUSB0", "FTA1B2C3", "COM7");
    adapter("ttyUSB1", "FTD4E5F6", "COM9");
    QWidget parent;
    TSetPorts ports(&parent);
    ports.init(5, 10, 250, "Measuring units");
    ports.refresh();
    ASSERT_EQ(ports.rows().size(), 2u);
    const TSetPorts::Row &first = ports.rows()[0];
    EXPECT_EQ(first.serial, "FTA1B2C3");
    EXPECT_EQ(first.port->currentText().toStdString(), "COM7");
    EXPECT_EQ(first.key, key("FTA1B2C3"));
    // The device map has the port, but no terminal opens behind it here.
    EXPECT_EQ(first.state, 'x');
    EXPECT_FALSE(first.port->isEnabled());
    for (const TSetPorts::Row &row : ports.rows()) {
        QStringList offered = items(*row.port);
        EXPECT_EQ(offered.size(), 23);
        EXPECT_FALSE(offered.contains("COM7"));
        EXPECT_FALSE(offered.contains("COM9"));
    }
    ports.rows()[1].port->showPopup();
    QStringList opened = items(*ports.rows()[1].port);
    ports.rows()[1].port->hidePopup();
    ASSERT_EQ(opened.size(), 21);
    EXPECT_EQ(opened[0].toStdString(), " COM5");
    EXPECT_EQ(opened[2].toStdString(), "*COM7");
    EXPECT_EQ(opened[4].toStdString(), "*COM9");
    EXPECT_EQ(opened[20].toStdString(), " COM25");
    EXPECT_EQ(ports.rows()[1].port->currentText().toStdString(), "COM9");
    EXPECT_EQ(ports.GroupBox1->title().toStdString(), " Measuring units ");
    // A port chosen from the opened list loses its mark a moment later.
    ports.rows()[1].port->setCurrentIndex(6);
    EXPECT_EQ(ports.rows()[1].port->currentText().toStdString(), " COM11");
    EXPECT_TRUE(QTest::qWaitFor([&] { return ports.rows()[1].port->currentText() == "COM11"; }, 10000));
}

TEST_F(PortsTest, StoringWritesTheAdaptersEntries)
{
    adapter("ttyUSB0", "FTA1B2C3", "COM7");
    adapter("ttyUSB1", "FTD4E5F6", "COM9");
    QWidget parent;
    TSetPorts ports(&parent);
    ports.init(5, 10, 250, "Units");
    ports.refresh();
    ports.rows()[1].unit->setEditText("ECG");
    ports.rows()[1].description->setText("Room 2");
    ports.rows()[1].port->setEditText("*COM11");
    ports.store();
    EXPECT_EQ(registry(key("FTA1B2C3"), "FriendlyName"), "USB Serial Port (COM7)");
    EXPECT_EQ(registry(key("FTD4E5F6"), "FriendlyName"), "ECG (COM11) - Room 2");
    EXPECT_EQ(registry(key("FTD4E5F6"), "aa51Application"), "ECG");
    EXPECT_EQ(registry(key("FTD4E5F6"), "aa51UserDefinedName"), "Room 2");
    EXPECT_EQ(registry(key("FTD4E5F6", "\\Device Parameters"), "PortName"), "COM11");
    // Rebuilt from the store.
    ASSERT_EQ(ports.rows().size(), 2u);
    EXPECT_EQ(ports.rows()[1].port->currentText().toStdString(), "COM11");
    EXPECT_EQ(ports.rows()[1].unit->currentText().toStdString(), "ECG");
}

TEST_F(PortsTest, FriendlyNames)
{
    using tavro::setup::window::FriendlyName;
    EXPECT_EQ(FriendlyName("", "COM7", ""), "USB Serial Port (COM7)");
    EXPECT_EQ(FriendlyName("- - -", "COM3", "Lab"), "USB Serial Port (COM3) - Lab");
    EXPECT_EQ(FriendlyName(" ECG", "COM3", ""), "USB Serial Port (COM3)");
    EXPECT_EQ(FriendlyName("SPIRO", "COM4", "Desk"), "SPIRO (COM4) - Desk");
}

TEST_F(PortsTest, UnitTypesIncludeThoseOfTheInstallMarks)
{
    writeFile(path("shared/@_holter.dax"), "<product:Holter><unit_type:HOLTER>");
    writeFile(path("shared/@_ecg.dax"), "<unit_type:ECG>");
    writeFile(path("shared/other.dax"), "<unit_type:NOT>");
    writeFile(path("shared/@_late.dax"), std::string(1100, ' ') + "<unit_type:LATE>");
    QStringList types = tavro::setup::window::UnitTypes(path("shared"));
    EXPECT_EQ(types.join(",").toStdString(), "- - -,ABPM,ECG,ERGO,HOLTER,SPIRO");
}

TEST_F(PortsTest, NoAdaptersGiveNoRows)
{
    QWidget parent;
    TSetPorts ports(&parent);
    ports.init(5, 10, 250, "Units");
    ports.refresh();
    EXPECT_TRUE(ports.rows().empty());
}

TEST_F(PortsTest, ThePortSettingsOfAScriptOnTheWindow)
{
    adapter("ttyUSB0", "FTA1B2C3", "COM7");
    adapter("ttyUSB1", "FTD4E5F6", "COM9");
    C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key("FTD4E5F6").c_str(), "aa51Application", "ECG");
    C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key("FTD4E5F6").c_str(), "aa51UserDefinedName", "Room 2");
    script(R"(#function(InstallControls)
sCreateSetPorts(10,270,"Measuring units")
sSetNextPhaseFunction("Store")
return()
#function(Store)
sStoreSetPorts()
sVisibleSetPorts(0)
return()
)");
    auto &form = show("/lang:E");
    TSetPorts *ports = form.setPorts();
    ASSERT_NE(ports, nullptr);
    // The panel sits 5,10 into the set panel, not at the script's 10,270.
    EXPECT_EQ(ports->pos(), form.PnlSet->pos() + QPoint(5, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ports->rows().size() == 2; }, 10000));
    screenshot(form, "port_settings");
    press();
    EXPECT_EQ(registry(key("FTD4E5F6"), "FriendlyName"), "ECG (COM9) - Room 2");
    EXPECT_FALSE(ports->isVisible());
}

// ---- The picture window -------------------------------------------------

class PictureTest : public WindowTest {
protected:
    // Relative picture names are looked up in the test's source folder; act runs on the shown form
    // and the return value is the window's result.
    int32_t showPicture(const tavro::setup::window::PictureRequest &request,
                        const std::function<void(tavro::setup::window::TInfViewForm &)> &act)
    {
        return tavro::setup::window::ShowBitmapPanel(nullptr, request, source(), act);
    }
    // Draws a 300×150 picture, saves it as logo.png in the source folder and returns that relative
    // name.
    std::string picture()
    {
        QImage image(300, 150, QImage::Format_RGB32);
        image.fill(QColor(230, 240, 255));
        QPainter painter(&image);
        painter.setPen(Qt::darkBlue);
        painter.drawRect(10, 10, 280, 130);
        painter.drawText(image.rect(), Qt::AlignCenter, "TAVRO Demo Tools");
        painter.end();
        image.save(QString::fromStdString(source("logo.png")));
        return "logo.png";
    }
};

TEST_F(PictureTest, ThreeButtonsAreEightyFiveWideWithButtonThreeRightmost)
{
    std::string file = picture();
    tavro::setup::window::PictureRequest r;
    r.panel.title = "Demo";
    r.panel.picture = file.c_str();
    r.panel.captions[0] = "Yes";
    r.panel.captions[1] = "No";
    r.panel.captions[2] = "Later";
    int32_t result = showPicture(r, [&](tavro::setup::window::TInfViewForm &f) {
        EXPECT_EQ(f.Image1->size(), QSize(300, 150));
        // The window is the picture's 150 rows plus a 42-pixel button strip: 192; the buttons' top
        // is 42 − 25 − 8 = 9 into the strip, and button 3's right edge is 300 − 8 − 1 = 291.
        EXPECT_EQ(f.size(), QSize(300, 192));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.Button[i]->width(), 85);
        EXPECT_FALSE(f.Button[3]->isVisible());
        EXPECT_EQ(f.Button[2]->geometry().right(), 300 - 8 - 1);
        EXPECT_LT(f.Button[0]->x(), f.Button[1]->x());
        EXPECT_EQ(f.Button[0]->y(), 42 - 25 - 8);
        screenshot(f, "picture");
        QTest::mouseClick(f.Button[2], Qt::LeftButton);
    });
    EXPECT_EQ(result, 4);
}

TEST_F(PictureTest, KeysAndBadPictures)
{
    writeFile(source("broken.png"), "this is no picture");
    struct Case {
        const char *what, *picture;
        const char *captions[4];
        std::function<void(tavro::setup::window::TInfViewForm &)> act;
        int32_t result;
    } cases[] = {
        {"Escape", "broken.png", {"OK", nullptr, nullptr, nullptr},
         [](auto &f) { QTest::keyClick(&f, Qt::Key_Escape); }, 0},
        {"Ctrl+Enter presses the first visible button", "broken.png", {"", "Two", nullptr, "Four"},
         [](auto &f) { QTest::keyClick(&f, Qt::Key_Return, Qt::ControlModifier); }, 2},
        {"a missing picture still has its buttons", "none.png", {"One", nullptr, nullptr, nullptr},
         [](auto &f) {
             EXPECT_EQ(f.Button[0]->width(), 100);
             QTest::mouseClick(f.Button[0], Qt::LeftButton);
         },
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tavro::setup::window::PictureRequest r;
        r.panel.picture = c.picture;
        r.panel.clientWidth = 300;
        r.panel.clientHeight = 150;
        for (int i = 0; i < 4; ++i)
            r.panel.captions[i] = c.captions[i];
        EXPECT_EQ(showPicture(r, c.act), c.result);
    }
    tavro::setup::window::PictureRequest huge;
    huge.panel.picture = "none.png";
    // A requested client area of two billion pixels each way is held to 4096×4096.
    huge.panel.clientWidth = 2000000000;
    huge.panel.clientHeight = 2000000000;
    EXPECT_EQ(showPicture(huge, [](auto &f) {
        EXPECT_EQ(f.size(), QSize(4096, 4096));
        f.reject();
    }), 0);
    tavro::setup::window::PictureRequest none;
    // With no captions and no client size the window is never shown and the result is 0.
    none.panel.picture = "x";
    EXPECT_EQ(showPicture(none, [](auto &) { ADD_FAILURE() << "shown"; }), 0);
}

TEST_F(PictureTest, PictureFiles)
{
    using tavro::setup::window::PictureFile;
    // A relative name is joined to the folder; a path starting with "/" or a drive letter is kept
    // as it is.
    EXPECT_EQ(PictureFile("logo.png", "/src/"), "/src/logo.png");
    EXPECT_EQ(PictureFile("/abs/logo.png", "/src/"), "/abs/logo.png");
    EXPECT_EQ(PictureFile("C:\\logo.png", "/src/"), "C:\\logo.png");
}

}  // namespace
