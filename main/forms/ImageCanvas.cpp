#include "ImageCanvas.h"

#include <QPainter>

namespace vantry::ui {

ImageCanvas::ImageCanvas(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(1, 1);
}

void ImageCanvas::resetBitmap() {
    picture_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture_.fill(Qt::white);
    update();
}

void ImageCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.drawImage(0, 0, picture_);
}

}  // namespace vantry::ui
