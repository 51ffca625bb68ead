#pragma once

class QToolButton;
class QWidget;

namespace velloran {

// The pictures of the windows' picture buttons, drawn as one set: the same grey disc, a white sign.
enum class Picture { Information, Options, Close };

// A flat button showing `picture` (32 x 32 pixels), with no frame until the pointer rests on it.
QToolButton* makePictureButton(Picture picture, QWidget* parent);

} // namespace velloran
