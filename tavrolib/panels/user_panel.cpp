// Module C10: the message panel's functions and the library's panel state.
#include "tavrolib/c10_panels.h"
#include "tavrolib/c16_errors.h"

#include "core/frame/result_buffer.h"
#include "panels/library_text.h"
#include "panels/panel_thread.h"
#include "panels/panel_window.h"
#include "panels/text_style.h"
#include "platform/lasting.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace tavro;
using tavro::panels::MessagePanel;

namespace {

// Besides the margin to the panel's right edge and above the buttons, this is also the gap between
// the last text and the button row.
constexpr int kEdge = 8;          // buttons and texts keep this far from the edges and the buttons
// The top of text 1 in the one-text panel, the top a column gets when its top is negative, and the
// left start of automatic columns on a panel without an icon.
constexpr int kTextTop = 16;
constexpr int kButtonGap = 3;
// Each panel already open shifts a new one this far right and down; for example, with two open the
// new panel moves by 40 and 40.
constexpr int kCascadeStep = 20;
// Cascading stops once this many panels are open: from the fifth open panel on, a new one sits at
// its plain place with no shift.
constexpr std::size_t kCascadeLimit = 5;
constexpr std::size_t kTextLimit = 120;    // C10_GetString
// reportNotShown cuts its whole line, prefix included, to this many bytes.
constexpr std::size_t kReportLimit = 300;  // the error channel's text limit

// State kept between calls: the stack of panels now running, and the button size the last panel
// used.
struct PanelState {
    std::vector<MessagePanel *> open;  // nesting order; the last one is addressed
    // Remembered from the previous panel: widthFor falls back to it when a call neither asks for a
    // width nor gives any caption.
    int buttonWidth = 75;
    int buttonHeight = 25;
};

// Every caller gets the one object held in this function-local static, so all panel calls share
// the open list and the remembered width.
PanelState &state()
{
    static tavro::platform::Lasting<PanelState> s;
    return *s;
}

// The four button captions in order; a null pointer is no caption.
struct Captions {
    std::array<const char *, 4> text{};

    int counted() const
    {
        // Counts non-null pointers only, so an empty string still counts here, while placeButtons
        // lets it take no slot.
        return static_cast<int>(std::count_if(text.begin(), text.end(), [](const char *c) { return c != nullptr; }));
    }
};

// One text of the multi-column panel; a negative left, top or width is filled in by
// multiColumnPanel.
struct ColumnText {
    int32_t left, top, width;
    const char *text;
    int32_t flags;
};

// The arguments both C10 entry points share, in the order their brace initialisers fill them.
struct PanelRequest {
    int32_t left, top, width, height;
    const char *title;
    Captions captions;
    int32_t buttonWidth, style, icon;
};

// The panel's logs line when it cannot show: the error channel's dialog
// output itself uses the panel, so a report never starts another one.
void reportNotShown(const char *why, const char *title, const char *text)
{
    // The flag is per thread, so it only stops a report from reaching back into itself; a report
    // on another thread still goes out.
    static thread_local bool reporting = false;
    if (reporting)
        return;
    reporting = true;
    // A null title or text shows as an empty part of the line.
    std::string line = std::string("Message panel not shown (") + why + "): " + (title ? title : "") + " - " +
                       (text ? text : "");
    line.resize(std::min(line.size(), kReportLimit));
    C16_ErrWatch(0, line.c_str(), C16_LEVEL_ALWAYS, 0, 0, 0);
    reporting = false;
}

int widthFor(const Captions &captions, int32_t requested, int previous)
{
    // A width above 10 is taken as asked. Otherwise it depends on the caption count: one or two
    // captions give 100, three give 85, four give 75, and none keeps the previous width.
    if (requested > 10)
        return requested;
    switch (captions.counted()) {
    case 1:
    case 2:
        return 100;
    case 3:
        return 85;
    case 4:
        return 75;
    default:
        return previous;
    }
}

QRect screenArea()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen the area is empty, and centring then works from 0,0.
    return screen ? screen->availableGeometry() : QRect(0, 0, 0, 0);
}

// Size, place and cascade: the panel's top-left corner.
QPoint placeOf(const PanelRequest &r, QSize size, std::size_t openPanels)
{
    QRect area = screenArea();
    // Coordinates of -99 and up are used as given; lower ones centre the panel in the available
    // area. For example, an area of 0,0 1920x1040 and a size of 400x200 give x 760 and y 420.
    int x = r.left >= -99 ? r.left : area.x() + (area.width() - size.width()) / 2;
    int y = r.top >= -99 ? r.top : area.y() + (area.height() - size.height()) / 2;
    if (openPanels < kCascadeLimit) {
        x += kCascadeStep * static_cast<int>(openPanels);
        y += kCascadeStep * static_cast<int>(openPanels);
    }
    return {x, y};
}

// Places buttons 4, 3, 2, 1 from the right; returns the buttons' top.
int placeButtons(MessagePanel &form, const Captions &captions, int width, int height)
{
    const int w = form.width();
    const int y = form.height() - height - kEdge;
    // With fewer than two captions the single button is centred. Otherwise the rightmost button
    // ends kEdge short of the right edge.
    int x = captions.counted() < 2 ? (w - width) / 2 : w - width - kEdge;
    // Walking from 4 down to 1 puts button 4 rightmost. A button with an empty caption leaves x
    // unchanged, so the next one takes its place. For example, with w 400, width 75 and only
    // captions 1 and 2, button 2 goes at 317 and button 1 at 239.
    for (int i = 4; i >= 1; --i) {
        QString caption = panels::fromLibrary(captions.text[static_cast<std::size_t>(i - 1)]);
        form.placeButton(i, caption, x, y, width, height);
        if (!caption.isEmpty())
            x -= width + kButtonGap;
    }
    // The texts' height is fitted to end above this row.
    return y;
}

// Registers the panel as open for its lifetime: it is the addressed panel
// and counts for cascading.
class OpenPanel {
public:
    // Registering in the constructor and removing by value in the destructor keeps the list right
    // even when panels close out of order or run throws.
    explicit OpenPanel(MessagePanel *form) : form_(form) { state().open.push_back(form); }
    ~OpenPanel()
    {
        auto &open = state().open;
        open.erase(std::remove(open.begin(), open.end(), form_), open.end());
    }
    OpenPanel(const OpenPanel &) = delete;
    OpenPanel &operator=(const OpenPanel &) = delete;

private:
    MessagePanel *form_;
};

// Builds and runs a panel; `placeTexts` sets and places the texts once the
// buttons' top is known.
template <typename PlaceTexts>
int32_t showPanel(const PanelRequest &r, const char *firstText, PlaceTexts placeTexts)
{
    // When the panel cannot be shown here, the reason is logged and the call returns 0.
    if (const char *why = panels::whyNoPanelHere()) {
        reportNotShown(why, r.title, firstText);
        return 0;
    }
    PanelState &s = state();
    // The width is stored before the panel is built, so it also becomes the fallback for the next
    // panel.
    s.buttonWidth = widthFor(r.captions, r.buttonWidth, s.buttonWidth);

    auto form = std::make_unique<MessagePanel>(r.style, r.icon);
    form->setTitle(panels::fromLibrary(r.title));
    // A width or height of 20 or less takes the designed size.
    QSize size(r.width > 20 ? r.width : panels::kDesignedWidth, r.height > 20 ? r.height : panels::kDesignedHeight);
    form->setFixedSize(size);
    // The current panel is registered only further down, so the cascade counts just the panels
    // opened before it.
    form->move(placeOf(r, size, s.open.size()));
    int buttonsTop = placeButtons(*form, r.captions, s.buttonWidth, s.buttonHeight);
    // Texts are placed after the buttons because their height depends on the buttons' top.
    placeTexts(*form, buttonsTop);

    // Registering just before run makes this panel the one C10_SetString, C10_GetString and
    // C10_Close address while it runs; the guard unregisters it when showPanel returns.
    OpenPanel open(form.get());
    return form->run();
}

int32_t userPanel(const PanelRequest &r, const char *text)
{
    return showPanel(r, text, [&](MessagePanel &form, int buttonsTop) {
        // With an icon, the text starts after the icon and a second icon margin.
        int left = form.hasIcon() ? panels::kIconPlace + panels::kIconSize + panels::kIconPlace : panels::kIconPlace;
        form.setText(1, panels::fromLibrary(text));
        // The text fills the space down to kEdge above the buttons; for example, a buttons' top of
        // 167 gives a height of 167 - 16 - 8 = 143.
        form.placeText(1, left, kTextTop, form.width() - left - kEdge, buttonsTop - kTextTop - kEdge);
        // The one-text panel gives texts 2 to 4 no room.
        for (int i = 2; i <= 4; ++i)
            form.placeText(i, 0, 0, 0, 0);
    });
}

// The automatic columns: text 1 over the whole width c from a; the other
// given texts side by side after it, by the number n of texts given.
void layOutColumns(std::array<ColumnText, 4> &texts, int a, int c)
{
    // Only non-null, non-empty texts count. The slots below are still chosen by index, not by
    // which texts were given.
    int n = static_cast<int>(
        std::count_if(texts.begin(), texts.end(), [](const ColumnText &t) { return t.text && *t.text; }));
    auto put = [&](int i, int left, int width) {
        texts[static_cast<std::size_t>(i - 1)].left = left;
        texts[static_cast<std::size_t>(i - 1)].width = width;
    };
    // Text 1 always spans the whole width c.
    put(1, a, c);
    switch (n) {
    case 1:
        put(2, a, c);
        put(3, a, c);
        put(4, a, c);
        break;
    case 2:
        // For two texts, text 2 (and text 4) take the right half and text 3 the full width. For
        // four texts with a 16 and c 376, texts 2, 3 and 4 start at 110, 204 and 298, each 94
        // wide.
        put(2, a + c / 2, c / 2);
        put(3, a, c);
        put(4, a + c / 2, c / 2);
        break;
    case 3:
        put(2, a + c / 3, c / 3);
        put(3, a + 2 * c / 3, c / 3);
        put(4, a, c);
        break;
    case 4:
        put(2, a + c / 4, c / 4);
        put(3, a + c / 2, c / 4);
        put(4, a + 3 * c / 4, c / 4);
        break;
    // With no text given, only text 1's columns are set.
    default:
        break;
    }
}

int32_t multiColumnPanel(const PanelRequest &r, std::array<ColumnText, 4> texts)
{
    return showPanel(r, texts[0].text, [&](MessagePanel &form, int buttonsTop) {
        const int w = form.width();
        // The automatic layout applies only when all four lefts are negative.
        bool automatic = std::all_of(texts.begin(), texts.end(), [](const ColumnText &t) { return t.left < 0; });
        for (ColumnText &t : texts) {
            // These defaults come first: the automatic layout then replaces left and width but
            // keeps each text's top.
            t.left = t.left < 0 ? 99 : t.left;
            t.top = t.top < 0 ? kTextTop : t.top;
            t.width = t.width < 0 ? w - t.left - kEdge : t.width;
        }
        if (automatic) {
            // The automatic columns start 32 pixels past the icon size on a panel with an icon,
            // else at kTextTop.
            int a = form.hasIcon() ? panels::kIconSize + 32 : kTextTop;
            layOutColumns(texts, a, w - a - kEdge);
        }
        for (int i = 1; i <= 4; ++i) {
            const ColumnText &t = texts[static_cast<std::size_t>(i - 1)];
            QLabel *label = form.label(i);
            // Each text's flags choose its own font and colour.
            label->setFont(panels::styledFont(form.font(), t.flags));
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, panels::styledColour(t.flags));
            label->setPalette(palette);
            form.setText(i, panels::fromLibrary(t.text));
            form.placeText(i, t.left, t.top, t.width, buttonsTop - kEdge - t.top);
        }
    });
}

MessagePanel *addressedPanel()
{
    const auto &open = state().open;
    // The most recently opened panel that is still running; null when none is.
    return open.empty() ? nullptr : open.back();
}

int buttonOf(int32_t which)
{
    // Bit values 1, 2, 4 and 8 name buttons 1 to 4; any other value gives 0, meaning no button.
    switch (which) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 4:
        return 3;
    case 8:
        return 4;
    default:
        return 0;
    }
}

// This value names the title, and kTitle + 1 to kTitle + 4 name texts 1 to 4.
constexpr int32_t kTitle = 0x8000;

}  // namespace

int32_t C10_UserPanel(TavroWindow, int32_t left, int32_t top, int32_t width, int32_t height, const char *title,
                      const char *text, const char *caption1, const char *caption2, const char *caption3,
                      const char *caption4, int32_t buttonWidth, int32_t style, int32_t icon)
{
    // No exception leaves the C interface; any failure reads as 0.
    try {
        return userPanel({left, top, width, height, title, {{caption1, caption2, caption3, caption4}}, buttonWidth,
                          style, icon},
                         text);
    } catch (...) {
        return 0;
    }
}

int32_t C10_UserPanelMultiCols(TavroWindow, int32_t left, int32_t top, int32_t width, int32_t height,
                               const char *title, int32_t left1, int32_t top1, int32_t width1, const char *text1,
                               int32_t style1, int32_t left2, int32_t top2, int32_t width2, const char *text2,
                               int32_t style2, int32_t left3, int32_t top3, int32_t width3, const char *text3,
                               int32_t style3, int32_t left4, int32_t top4, int32_t width4, const char *text4,
                               int32_t style4, const char *caption1, const char *caption2, const char *caption3,
                               const char *caption4, int32_t buttonWidth, int32_t style, int32_t icon)
{
    try {
        return multiColumnPanel({left, top, width, height, title, {{caption1, caption2, caption3, caption4}},
                                 buttonWidth, style, icon},
                                {{{left1, top1, width1, text1, style1},
                                  {left2, top2, width2, text2, style2},
                                  {left3, top3, width3, text3, style3},
                                  {left4, top4, width4, text4, style4}}});
    } catch (...) {
        return 0;
    }
}

TavroBool C10_SetString(int32_t which, const char *text)
{
    try {
        MessagePanel *form = addressedPanel();
        // Returns 0 with no running panel, a null text or a value naming nothing.
        if (!form || !text)
            return 0;
        QString value = panels::fromLibrary(text);
        if (int b = buttonOf(which))
            form->button(b)->setText(value);
        else if (which == kTitle)
            form->setTitle(value);
        else if (which > kTitle && which <= kTitle + 4)
            form->setText(which - kTitle, value);
        else
            return 0;
        return 1;
    } catch (...) {
        return 0;
    }
}

const char *C10_GetString(int32_t which, int32_t flag)
{
    try {
        // Every call writes into this one static buffer.
        static ResultBuffer<kTextLimit> result;
        MessagePanel *form = addressedPanel();
        // A zero flag returns null without reading anything.
        if (!form || flag == 0)
            return nullptr;
        QString value;
        if (int b = buttonOf(which))
            value = form->button(b)->text();
        else if (which == kTitle)
            value = form->title();
        else if (which > kTitle && which <= kTitle + 4)
            value = form->text(which - kTitle);
        else
            return nullptr;
        return result.set(panels::toLibrary(value));
    } catch (...) {
        return nullptr;
    }
}

TavroBool C10_Close(int32_t result)
{
    try {
        // Closes only the addressed, most recently opened panel, handing it the result.
        MessagePanel *form = addressedPanel();
        if (!form)
            return 0;
        form->closeWith(result);
        return 1;
    } catch (...) {
        return 0;
    }
}
