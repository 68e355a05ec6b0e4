#pragma once
#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "core/dialogs/LinkFields.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// "Edit Link": a link value split into a link kind with its fields (left) and a
// target kind with its options (right). Every drop-down list is sorted.
class CEditLinkDlg : public QDialog {
    Q_OBJECT
public:
    // `pageFiles` ("About.htm") and `anchors` ("#top") fill the page and anchor lists.
    CEditLinkDlg(const std::vector<std::string>& pageFiles, const std::vector<std::string>& anchors,
                 QWidget* parent = nullptr);

    // The stored value the dialog opens with.
    void SetValue(const std::string& stored);
    // The stored value the controls stand for (read after OK).
    const std::string& Value() const { return value_; }
    // The fields the controls show now.
    LinkFields Fields() const;

    QComboBox* LinkKind() const { return linkKind_; }
    QComboBox* Protocol() const { return protocol_; }
    QLineEdit* Url() const { return url_; }
    QComboBox* Anchor() const { return anchor_; }
    QLineEdit* Address() const { return address_; }
    QLineEdit* Subject() const { return subject_; }
    QPlainTextEdit* Body() const { return body_; }
    QComboBox* Page() const { return page_; }
    QComboBox* TargetKind() const { return targetKind_; }
    QLineEdit* FrameName() const { return frameName_; }
    QLineEdit* PopupName() const { return popupName_; }
    QCheckBox* PopupSwitch(size_t index) const { return switches_[index]; }
    QLineEdit* Position(size_t index) const { return positions_[index]; }

    void accept() override;

private:
    QWidget* BuildLinkSide();
    QWidget* BuildTargetSide();
    // Shows the controls of the chosen kinds and hides the others.
    void ShowFields();

    std::vector<std::string> pageFiles_;
    std::string value_;
    QComboBox* linkKind_;
    QComboBox* protocol_;
    QLineEdit* url_;
    QComboBox* anchor_;
    QLineEdit* address_;
    QLineEdit* subject_;
    QPlainTextEdit* body_;
    QComboBox* page_;
    QComboBox* targetKind_;
    QLineEdit* frameName_;
    QLineEdit* popupName_;
    std::array<QCheckBox*, 8> switches_{};
    std::array<QLineEdit*, 4> positions_{};
    // Each kind-specific control with its label, by the kind that shows it.
    std::vector<std::pair<QString, QWidget*>> linkRows_;
    std::vector<std::pair<QString, QWidget*>> targetRows_;
};
