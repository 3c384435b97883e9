// The margin ruler (PanelMargins): a 16-pixel strip above the text with a
// marker for the left indent, one for the right edge of the text and the
// end-of-line mark "<". Dragging a marker moves it; releasing it reports
// the new margin, which the window applies to the text.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace scribo {

class MarginRuler : public QWidget {
public:
    explicit MarginRuler(QWidget *parent);

    static constexpr int kMarkerWidth = 9;

    // The markers' centres and the end-of-line mark, in ruler pixels.
    void place(int left, int right, int endOfLine);
    int leftMarker() const { return left_; }
    int rightMarker() const { return right_; }
    // The two value labels: first-line/left indent and right indent.
    void showValues(int left, int right);

    // A marker was released: which (0 left, 1 right) and its centre.
    std::function<void(int marker, int centre)> moved;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int left_ = 0;
    int right_ = 0;
    int endOfLine_ = 0;
    int dragged_ = -1;  // the marker held, -1 none
    int grip_ = 0;      // the cursor's offset from the held marker's centre
    QLabel *leftValue_ = nullptr;
    QLabel *rightValue_ = nullptr;
};

}  // namespace scribo
