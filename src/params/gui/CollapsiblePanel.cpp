#include "params/gui/CollapsiblePanel.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace velloran {

CollapsiblePanel::CollapsiblePanel(const QString& objectName, QWidget* parent)
    : QWidget(parent), header_(new QToolButton(this)), content_(new QWidget(this)),
      rows_(new QVBoxLayout(content_)) {
    setObjectName(objectName);
    header_->setObjectName(objectName + QStringLiteral("_Header"));
    header_->setCheckable(true);
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header_->setFixedHeight(24);
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);
    rows_->setContentsMargins(12, 4, 12, 12);
    rows_->setSpacing(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(content_);
    connect(header_, &QToolButton::toggled, this, &CollapsiblePanel::setExpanded);
    setExpanded(true);
}

QString CollapsiblePanel::caption() const {
    return header_->text();
}

void CollapsiblePanel::setCaption(const QString& caption) {
    header_->setText(caption);
}

bool CollapsiblePanel::isExpanded() const {
    return header_->isChecked();
}

void CollapsiblePanel::setExpanded(bool expanded) {
    header_->setChecked(expanded);
    header_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    content_->setVisible(expanded);
}

} // namespace velloran
