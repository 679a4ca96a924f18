/*
 * Offers five text layouts as radio buttons and writes the choice straight into the shared file
 * state. The first four options set LayoutCode as soon as they are clicked, before OK; the fifth
 * opens the column-naming dialog, which sets the code itself on success and so closes this one
 * too. Cancel raises TypeCancelled and leaves LayoutCode as the last click set it, so a caller
 * must test the result of ShowModal before it uses the layout.
 */
#include "records/forms/frm_type.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/place.h"
#include "records/forms/frm_var.h"

namespace {
const char* const kTypeCaptions[] = {"ID, Gender, Age, Ht, Wt", "ID, Gender, Age, Wt, Ht",
                                     "ID, Gender, Age, Ht", "ID, Gender, Age, Wt", "Other type"};
}

frmType::frmType(records::FileState& fs, const records::LabelSet& standardLabels, platform::Dialogs& dialogs,
                 int fontSize, QWidget* parent)
    : QDialog(parent), m_fs(fs), m_standardLabels(standardLabels), m_dialogs(dialogs), m_fontSize(fontSize) {
    setWindowTitle(QStringLiteral("File Type"));
    // A fixed-size dialog: a title and a close box, nothing to minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f = font();
    f.setPointSize(fontSize);
    setFont(f);

    auto* options = new QVBoxLayout;
    auto* group = new QButtonGroup(this);
    // The index i is at once the caption's position, the button id and the layout code, so the
    // captions must keep the order of records::FileLayout.
    for (int i = 0; i < 5; ++i) {
        auto* opt = new QRadioButton(QString::fromUtf8(kTypeCaptions[i]), this);
        opt->setObjectName(QStringLiteral("optType%1").arg(i));
        group->addButton(opt, i);
        options->addWidget(opt);
        m_optType[static_cast<size_t>(i)] = opt;
        // clicked comes from the user's press and not from setChecked, so preselecting option 4
        // below does not open the label dialog. It also comes when the option is already checked,
        // which lets the user name the columns again.
        connect(opt, &QRadioButton::clicked, this, [this, i] { optType_Click(i); });
    }
    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmType::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmType::cmdCancel_Click);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(24);
    layout->addLayout(options);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());

    // Load: the current layout is shown chosen, so that OK keeps it; a system file's layout (5) leaves
    // nothing chosen.
    m_fs.TypeCancelled = 0;
    if (m_fs.LayoutCode >= records::LayoutHtWt && m_fs.LayoutCode <= records::LayoutLabelled) {
        m_optType[static_cast<size_t>(m_fs.LayoutCode)]->setChecked(true);
        m_chosen = true;
    }
    platform::PlaceAtTwips(this, 600, 600);
}

// The constructor clears TypeCancelled, not this method, so each showing needs a new dialog.
bool frmType::ShowModal() {
    exec();
    return m_fs.TypeCancelled == 0;
}

void frmType::optType_Click(int index) {
    if (index < records::LayoutLabelled) {
        m_fs.LayoutCode = static_cast<records::FileLayout>(index);
        m_chosen = true;
        return;
    }
    frmVar var(m_fs, m_standardLabels, m_dialogs, this);
    if (var.ShowModal()) {
        m_chosen = true;
        accept();
        return;
    }
    // The labels were not given: this dialog stays open and its OK still counts.
    m_fs.TypeCancelled = 0;
    // The group is exclusive, so this also unchecks "Other type". The code is set by hand below
    // because setChecked does not run this handler.
    m_optType[0]->setChecked(true);
    m_optType[0]->setFocus();
    m_fs.LayoutCode = records::LayoutHtWt;
    m_chosen = true;
}

void frmType::cmdOK_Click() {
    // Reached when the file state came in with a code outside 0 to 4, such as 5, and no option was
    // clicked.
    if (!m_chosen) {
        m_dialogs.Warn(MsgChooseFileType);
        return;
    }
    accept();
}

void frmType::cmdCancel_Click() {
    m_fs.TypeCancelled = 1;
    // The base method is named explicitly: a plain reject() would call the override below, which
    // calls this method again without end.
    QDialog::reject();
}

void frmType::reject() {
    cmdCancel_Click();
}
