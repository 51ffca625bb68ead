#include "app/gui/PictureButton.h"

#include "common/gui/WindowLook.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace velloran {
namespace {

// Drawn on a 64-unit square and scaled down, so the sign stays sharp on high-density screens.
constexpr int Side = 64;
constexpr int IconSide = 32; // pixels

void drawSign(QPainter& painter, Picture picture) {
    switch (picture) {
    case Picture::Information:
        painter.drawPoint(QPointF(32, 18));
        painter.drawLine(QPointF(32, 30), QPointF(32, 47));
        break;
    case Picture::Options:
        for (const qreal y : {20.0, 32.0, 44.0})
            painter.drawLine(QPointF(18, y), QPointF(46, y));
        break;
    case Picture::Close:
        painter.drawLine(QPointF(21, 21), QPointF(43, 43));
        painter.drawLine(QPointF(43, 21), QPointF(21, 43));
        break;
    }
}

QPixmap drawPicture(Picture picture) {
    QPixmap pixmap(Side, Side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look::labelGrey());
    painter.drawEllipse(QRectF(2, 2, Side - 4, Side - 4));
    painter.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
    drawSign(painter, picture);
    return pixmap;
}

} // namespace

QToolButton* makePictureButton(Picture picture, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(drawPicture(picture)));
    button->setIconSize({IconSide, IconSide});
    button->setAutoRaise(true);
    return button;
}

} // namespace velloran
