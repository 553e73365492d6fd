#pragma once
// A picture the program draws on, shown at its top-left corner: the main window's Image1 to
// Image5. Draw on picture() with a QPainter and call update() to show it.

#include <QImage>
#include <QWidget>

namespace vantry::ui {

class ImageCanvas : public QWidget {
  public:
    explicit ImageCanvas(QWidget* parent = nullptr);

    QImage& picture() { return picture_; }
    const QImage& picture() const { return picture_; }

    // A fresh blank (white) bitmap of the widget's current size.
    void resetBitmap();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

}  // namespace vantry::ui
