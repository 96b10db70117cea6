#pragma once

#include "gfx/bitmap.h"

#include <QWidget>
#include <functional>

// A thin control that shows one of our bitmaps (map view, minimap, block cursor, palette)
// without copying it, and hands its mouse events to the window in bitmap pixels.
//
// On a high-density screen the bitmap is drawn at a whole number of device pixels per bitmap
// pixel (the largest that the screen's ratio allows), so the tiles stay crisp; the control's
// size in logical units follows from that.
class TImageView : public QWidget
{
public:
    explicit TImageView(QWidget* parent, const QString& name);

    // The bitmap must outlive its use here; nullptr shows nothing.
    void SetBitmap(const TBitmap32* bitmap);
    const TBitmap32* Bitmap() const { return bitmap_; }
    // Resizes the control to show w x h bitmap pixels.
    void SetPixelSize(int width, int height);
    // Logical units per bitmap pixel: 1 on ordinary screens. Each bitmap pixel covers a whole
    // number of device pixels: the device factor, or else the screen's ratio rounded down.
    double Scale() const;
    void SetDeviceFactor(int factor);
    // Logical units per bitmap pixel whatever the screen: a picture that fills a frame of fixed
    // logical size (the minimap, the palette) at every scale, drawn with each bitmap pixel one
    // solid colour (never blurred); 0 leaves it to the device factor.
    void SetLogicalScale(int scale);
    QPoint ToBitmap(QPointF logical) const;

    std::function<void(QMouseEvent&, QPoint)> OnMouseDown;
    std::function<void(QMouseEvent&, QPoint)> OnMouseMove;
    std::function<void(QMouseEvent&, QPoint)> OnMouseUp;
    std::function<void(QMouseEvent&, QPoint)> OnDoubleClick;
    std::function<void()> OnMouseLeave;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const TBitmap32* bitmap_ = nullptr;
    int deviceFactor_ = 0; // 0: the screen's ratio rounded down
    int logicalScale_ = 0; // 0: as the device factor says
};
