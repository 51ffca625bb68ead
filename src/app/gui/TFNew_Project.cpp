#include "app/gui/TFNew_Project.h"

#include "app/Projects.h"
#include "common/Defaults.h"
#include "common/gui/FormRows.h"
#include "common/gui/MessageBoxes.h"
#include "common/gui/TitlePanel.h"
#include "common/gui/WindowLook.h"
#include "common/gui/WindowTexts.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace velloran {

TFNew_Project::TFNew_Project(CreateProject create, const Messages& messages, MessageBoxes& boxes,
                             QWidget* parent)
    : QDialog(parent), create_(std::move(create)), messages_(messages), boxes_(boxes),
      title_(new TitlePanel(SoftwareCode, this)), Label1(new QLabel(this)), E_New_Proj(new QLineEdit(this)),
      Btn_OK(new QPushButton(this)), Btn_Cancel(new QPushButton(this)) {
    setObjectName("TFNew_Project");
    Label1->setObjectName("Label1");
    E_New_Proj->setObjectName("E_New_Proj");
    Btn_OK->setObjectName("Btn_OK");
    Btn_Cancel->setObjectName("Btn_Cancel");
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);
    paintBackground(this);
    texts_.caption(Label1, msg::NewProjectNameCaption);
    texts_.caption(Btn_OK, msg::NewProjectOK);
    texts_.caption(Btn_Cancel, msg::NewProjectCancel);
    texts_.hint(E_New_Proj, msg::NewProjectNameHint);
    texts_.hint(Btn_OK, msg::NewProjectOKHint);
    texts_.hint(Btn_Cancel, msg::NewProjectCancelHint);

    QBoxLayout* buttons = okCancelRow(Btn_OK, Btn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(title_);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 4, 16, 0);
    body->addWidget(Label1);
    body->addWidget(E_New_Proj);
    body->addStretch();
    body->addLayout(buttons);
    layout->addLayout(body);
    setFixedSize(331, 162);

    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
    WindowTexts::add(this, [this] { Set_Lang(); });
}

void TFNew_Project::Set_Lang() {
    setWindowTitle(messageText(messages_, msg::NewProjectTitle));
    title_->setDescription(messageText(messages_, msg::NewProjectDescription));
    texts_.apply(messages_);
}

void TFNew_Project::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick() {
    const auto created = create_(E_New_Proj->text().toStdString());
    if (!created)
        return boxes_.error(this, QString::fromStdString(messages_.format(created.error())));
    accept();
}

} // namespace velloran
