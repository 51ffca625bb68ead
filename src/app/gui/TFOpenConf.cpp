#include "app/gui/TFOpenConf.h"

#include "app/Projects.h"
#include "common/Defaults.h"
#include "common/gui/FormRows.h"
#include "common/gui/TitlePanel.h"
#include "common/gui/WindowLook.h"
#include "common/gui/WindowTexts.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velloran {

TFOpenConf::TFOpenConf(const std::filesystem::path& projectsDir, const std::filesystem::path& projectDir,
                       const Messages& messages, QWidget* parent)
    : QDialog(parent), projectsDir_(projectsDir), projectDir_(projectDir), messages_(messages),
      title_(new TitlePanel(SoftwareCode, this)), Label1(new QLabel(this)), ListBox1(new QListWidget(this)),
      Btn_OK(new QPushButton(this)), Btn_Cancel(new QPushButton(this)) {
    setObjectName("TFOpenConf");
    Label1->setObjectName("Label1");
    ListBox1->setObjectName("ListBox1");
    Btn_OK->setObjectName("Btn_OK");
    Btn_Cancel->setObjectName("Btn_Cancel");
    paintBackground(this);
    texts_.caption(Label1, msg::OpenProjectListCaption);
    texts_.caption(Btn_OK, msg::OpenProjectOK);
    texts_.caption(Btn_Cancel, msg::OpenProjectCancel);
    texts_.hint(ListBox1, msg::OpenProjectListHint);
    texts_.hint(Btn_OK, msg::OpenProjectOKHint);
    texts_.hint(Btn_Cancel, msg::OpenProjectCancelHint);

    QBoxLayout* buttons = okCancelRow(Btn_OK, Btn_Cancel);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 4, 16, 0);
    body->addWidget(Label1);
    body->addWidget(ListBox1, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(title_);
    layout->addLayout(body, 1);
    resize(377, 351);

    // the current entry, however it was reached: a click, the arrow keys or typing its first letters
    connect(ListBox1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
        if (current)
            nameConf_ = current->text().toStdString();
    });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
    WindowTexts::add(this, [this] { Set_Lang(); });
}

void TFOpenConf::Set_Lang() {
    setWindowTitle(messageText(messages_, msg::OpenProjectTitle));
    title_->setDescription(messageText(messages_, msg::OpenProjectDescription));
    texts_.apply(messages_);
}

void TFOpenConf::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fillList();
}

void TFOpenConf::fillList() {
    SL = listProjects(projectsDir_);
    ListBox1->clear();
    for (const auto& name : SL)
        ListBox1->addItem(QString::fromStdString(name));
    const int selected = preselectedProject(SL, projectDir_);
    nameConf_ = selected < 0 ? std::string() : SL[static_cast<std::size_t>(selected)];
    ListBox1->setCurrentRow(selected);
}

} // namespace velloran
