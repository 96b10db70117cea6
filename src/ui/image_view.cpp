/*
 * Draws a bitmap it does not own, enlarged by a scale, and passes mouse events on with the
 * position converted to bitmap pixels. Painting, sizing and mouse conversion all take their factor
 * from Scale(), which keeps the pixel under the pointer and the pixel drawn the same.
 */
#include "ui/image_view.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

TImageView::TImageView(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent must fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only the pointer is kept: the bitmap must outlive its use here, and null shows plain background.
void TImageView::SetBitmap(const TBitmap32* bitmap)
{
    bitmap_ = bitmap;
    update();
}

// Logical units per bitmap pixel. A logical scale wins; otherwise whole device pixels are used. At
// a ratio of 1.5 the default factor is 1, giving 1 / 1.5 = 0.67; a device factor of 3 gives 2.
double TImageView::Scale() const
{
    if (logicalScale_ > 0)
        return logicalScale_;
    const double ratio = devicePixelRatioF();
    const double factor = deviceFactor_ > 0 ? deviceFactor_ : std::max(1.0, std::floor(ratio));
    return factor / ratio;
}

void TImageView::SetDeviceFactor(int factor)
{
    deviceFactor_ = factor;
    update();
}

void TImageView::SetLogicalScale(int scale)
{
    logicalScale_ = scale;
    update();
}

// Uses the scale of this moment, so set the scale first. Rounding up keeps the last pixels: 100 at
// 0.67 needs 67.
void TImageView::SetPixelSize(int width, int height)
{
    const double scale = Scale();
    resize(static_cast<int>(std::ceil(width * scale)), static_cast<int>(std::ceil(height * scale)));
}

// Rounds down, not towards zero, so a drag to -0.5 gives -1 instead of pixel 0. Nothing is
// clamped; handlers must check the range.
QPoint TImageView::ToBitmap(QPointF logical) const
{
    const double scale = Scale();
    return {static_cast<int>(std::floor(logical.x() / scale)),
            static_cast<int>(std::floor(logical.y() / scale))};
}

void TImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!bitmap_ || bitmap_->IsEmpty())
        return;
    // The bitmap's memory shown as it is: 0xFFRRGGBB pixels are QImage::Format_RGB32.
    const QImage image(reinterpret_cast<const uchar*>(bitmap_->Data()), bitmap_->Width(),
                       bitmap_->Height(), bitmap_->Stride() * static_cast<int>(sizeof(TPixel)),
                       QImage::Format_RGB32);
    const double scale = Scale();
    // Keeps enlarged pixels sharp instead of blending neighbours.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(0, 0, bitmap_->Width() * scale, bitmap_->Height() * scale), image);
}

void TImageView::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(*event, ToBitmap(event->position()));
}

void TImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(*event, ToBitmap(event->position()));
}

void TImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(*event, ToBitmap(event->position()));
}

// Without a handler of its own, a double click counts as a second press, so quick clicking loses
// none.
void TImageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (OnDoubleClick)
        OnDoubleClick(*event, ToBitmap(event->position()));
    else
        mousePressEvent(event);
}

void TImageView::leaveEvent(QEvent*)
{
    if (OnMouseLeave)
        OnMouseLeave();
}
