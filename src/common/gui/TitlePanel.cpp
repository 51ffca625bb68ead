#include "common/gui/TitlePanel.h"

#include "common/gui/WindowLook.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velloran {

TitlePanel::TitlePanel(const QString& swCode, QWidget* parent)
    : QWidget(parent), code_(new QLabel(swCode, this)), description_(new QLabel(this)) {
    setObjectName(QStringLiteral("P_Title"));
    code_->setObjectName(QStringLiteral("L_SW_Code"));
    description_->setObjectName(QStringLiteral("L_SW_Desc"));
    QFont codeFont = code_->font();
    codeFont.setPointSize(24);
    code_->setFont(codeFont);
    QFont descFont = description_->font();
    descFont.setBold(true);
    description_->setFont(descFont);
    QPalette grey = palette();
    grey.setColor(QPalette::WindowText, look::labelGrey());
    code_->setPalette(grey);
    description_->setPalette(grey);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 4);
    layout->setSpacing(2);
    layout->addWidget(code_);
    layout->addWidget(description_);
}

void TitlePanel::setDescription(const QString& text) {
    description_->setText(text);
}

} // namespace velloran
