/*
 * A modal source editor for HTML, JavaScript or CSS built on QScintilla. The constructor sets the
 * common look (line numbers, word wrap, a fold margin), then picks a lexer and fold property for
 * the mode and colours its styles from a table. It then loads the text with an empty undo history.
 * initialised_ separates this setup from later use: only after it do text changes set modified_
 * and resizes re-place the editor and buttons. OK copies the editor's text into text_.
 */
#include "app/dialogs/EditorDlg.h"

#include <Qsci/qsciscintilla.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>

#include <QPushButton>

#include "core/services/Prompt.h"

namespace {

// Height kept free below the editor for the OK and Cancel buttons.
constexpr int kButtonStrip = 30;
// Number of the margin that holds the fold markers; margin 0 holds the line numbers.
constexpr int kFoldMargin = 2;

// One colouring rule: the styles from `first` to `last` of a lexer.
struct STYLECOLOURS {
    // A lexer's own style numbers, both ends included.
    int first;
    int last;
    QRgb foreground;
    QRgb background;
    bool bold;
};

// Colours as 0xRRGGBB; QColor built from a QRgb ignores the top byte, so these are opaque.
constexpr QRgb kWhite = 0xffffff;
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kDarkBlue = 0x000080;
constexpr QRgb kBlue = 0x0000ff;
constexpr QRgb kRed = 0xff0000;
constexpr QRgb kTeal = 0x008080;
constexpr QRgb kPurple = 0x800080;
constexpr QRgb kOlive = 0x808000;
constexpr QRgb kGreen = 0x008000;
constexpr QRgb kMaroon = 0x800000;
constexpr QRgb kGrey = 0x808080;

// Markup on white; each embedded language on a tint of its own so its sections
// stand apart: JavaScript yellow, VBScript blue, Python green, PHP pink (the
// server-side forms a shade darker).
const STYLECOLOURS kHtmlColours[] = {
    {QsciLexerHTML::Default, QsciLexerHTML::SGMLBlockDefault, kBlack, kWhite, false},
    {QsciLexerHTML::Tag, QsciLexerHTML::Tag, kDarkBlue, kWhite, false},
    {QsciLexerHTML::XMLTagEnd, QsciLexerHTML::XMLTagEnd, kDarkBlue, kWhite, false},
    {QsciLexerHTML::UnknownTag, QsciLexerHTML::UnknownTag, kRed, kWhite, false},
    {QsciLexerHTML::UnknownAttribute, QsciLexerHTML::UnknownAttribute, kRed, kWhite, false},
    {QsciLexerHTML::Attribute, QsciLexerHTML::Attribute, kTeal, kWhite, false},
    {QsciLexerHTML::HTMLNumber, QsciLexerHTML::HTMLNumber, kMaroon, kWhite, false},
    {QsciLexerHTML::HTMLDoubleQuotedString, QsciLexerHTML::HTMLSingleQuotedString, kPurple, kWhite, false},
    {QsciLexerHTML::HTMLComment, QsciLexerHTML::HTMLComment, kOlive, kWhite, false},
    {QsciLexerHTML::Entity, QsciLexerHTML::Entity, kPurple, kWhite, true},
    {QsciLexerHTML::SGMLDefault, QsciLexerHTML::SGMLBlockDefault, kDarkBlue, 0xf0f0f0, false},
    {QsciLexerHTML::JavaScriptStart, QsciLexerHTML::JavaScriptRegex, kBlack, 0xfffff0, false},
    {QsciLexerHTML::JavaScriptComment, QsciLexerHTML::JavaScriptCommentDoc, kGreen, 0xfffff0, false},
    {QsciLexerHTML::JavaScriptKeyword, QsciLexerHTML::JavaScriptKeyword, kBlue, 0xfffff0, true},
    {QsciLexerHTML::JavaScriptDoubleQuotedString, QsciLexerHTML::JavaScriptSingleQuotedString, kPurple, 0xfffff0, false},
    {QsciLexerHTML::ASPJavaScriptStart, QsciLexerHTML::ASPJavaScriptRegex, kBlack, 0xfff8dc, false},
    {QsciLexerHTML::ASPJavaScriptKeyword, QsciLexerHTML::ASPJavaScriptKeyword, kBlue, 0xfff8dc, true},
    {QsciLexerHTML::VBScriptStart, QsciLexerHTML::VBScriptUnclosedString, kBlack, 0xeef4ff, false},
    {QsciLexerHTML::VBScriptKeyword, QsciLexerHTML::VBScriptKeyword, kBlue, 0xeef4ff, true},
    {QsciLexerHTML::ASPVBScriptStart, QsciLexerHTML::ASPVBScriptUnclosedString, kBlack, 0xdde8ff, false},
    {QsciLexerHTML::PythonStart, QsciLexerHTML::PythonIdentifier, kBlack, 0xeeffee, false},
    {QsciLexerHTML::PythonKeyword, QsciLexerHTML::PythonKeyword, kBlue, 0xeeffee, true},
    {QsciLexerHTML::ASPPythonStart, QsciLexerHTML::ASPPythonIdentifier, kBlack, 0xddf4dd, false},
    {QsciLexerHTML::PHPDefault, QsciLexerHTML::PHPOperator, kBlack, 0xfff0f8, false},
    {QsciLexerHTML::PHPKeyword, QsciLexerHTML::PHPKeyword, kBlue, 0xfff0f8, true},
    {QsciLexerHTML::PHPStart, QsciLexerHTML::PHPStart, kMaroon, 0xfff0f8, true},
};

// JavaScript on white: the first rule sets a base for Default through EscapeSequence, and the
// rules after it recolour single kinds.
const STYLECOLOURS kJavascriptColours[] = {
    {QsciLexerJavaScript::Default, QsciLexerJavaScript::EscapeSequence, kBlack, kWhite, false},
    {QsciLexerJavaScript::Comment, QsciLexerJavaScript::CommentDoc, kGreen, kWhite, false},
    {QsciLexerJavaScript::CommentLineDoc, QsciLexerJavaScript::CommentLineDoc, kGreen, kWhite, false},
    {QsciLexerJavaScript::Number, QsciLexerJavaScript::Number, kMaroon, kWhite, false},
    {QsciLexerJavaScript::Keyword, QsciLexerJavaScript::Keyword, kBlue, kWhite, true},
    {QsciLexerJavaScript::DoubleQuotedString, QsciLexerJavaScript::SingleQuotedString, kPurple, kWhite, false},
    {QsciLexerJavaScript::Operator, QsciLexerJavaScript::Operator, kDarkBlue, kWhite, true},
    {QsciLexerJavaScript::UnclosedString, QsciLexerJavaScript::UnclosedString, kRed, kWhite, false},
    {QsciLexerJavaScript::Regex, QsciLexerJavaScript::Regex, kTeal, kWhite, false},
};

// CSS on white: the first rule sets a base for Default through Variable, and the rules after it
// recolour single kinds.
const STYLECOLOURS kCssColours[] = {
    {QsciLexerCSS::Default, QsciLexerCSS::Variable, kBlack, kWhite, false},
    {QsciLexerCSS::Tag, QsciLexerCSS::Tag, kDarkBlue, kWhite, true},
    {QsciLexerCSS::ClassSelector, QsciLexerCSS::ClassSelector, kDarkBlue, kWhite, false},
    {QsciLexerCSS::IDSelector, QsciLexerCSS::IDSelector, kDarkBlue, kWhite, false},
    {QsciLexerCSS::PseudoClass, QsciLexerCSS::PseudoClass, kTeal, kWhite, false},
    {QsciLexerCSS::PseudoElement, QsciLexerCSS::PseudoElement, kTeal, kWhite, false},
    {QsciLexerCSS::UnknownPseudoClass, QsciLexerCSS::UnknownPseudoClass, kRed, kWhite, false},
    {QsciLexerCSS::UnknownProperty, QsciLexerCSS::UnknownProperty, kRed, kWhite, false},
    {QsciLexerCSS::CSS1Property, QsciLexerCSS::CSS1Property, kBlue, kWhite, false},
    {QsciLexerCSS::CSS2Property, QsciLexerCSS::CSS2Property, kBlue, kWhite, false},
    {QsciLexerCSS::CSS3Property, QsciLexerCSS::CSS3Property, kBlue, kWhite, false},
    {QsciLexerCSS::ExtendedCSSProperty, QsciLexerCSS::ExtendedPseudoElement, kGrey, kWhite, false},
    {QsciLexerCSS::Value, QsciLexerCSS::Value, kPurple, kWhite, false},
    {QsciLexerCSS::DoubleQuotedString, QsciLexerCSS::SingleQuotedString, kPurple, kWhite, false},
    {QsciLexerCSS::Comment, QsciLexerCSS::Comment, kOlive, kWhite, false},
    {QsciLexerCSS::Important, QsciLexerCSS::Important, kRed, kWhite, true},
    {QsciLexerCSS::AtRule, QsciLexerCSS::AtRule, kMaroon, kWhite, true},
    {QsciLexerCSS::MediaRule, QsciLexerCSS::MediaRule, kMaroon, kWhite, true},
};

// The CSS lexer with the vendor-prefix sets of the editor: extended properties,
// pseudo-classes and pseudo-elements are whatever carries a browser prefix.
class CCssLexer : public QsciLexerCSS {
public:
    using QsciLexerCSS::QsciLexerCSS;
    // Only sets 6 to 8 differ; every other set, and so every standard property and selector, comes
    // from QsciLexerCSS.
    const char* keywords(int set) const override {
        switch (set) {
        case 6: return "^-moz- ^-webkit- ^-o- ^-ms- filter";
        case 7: return "indeterminate default ^-moz- ^-webkit- ^-o- ^-ms-";
        case 8: return "selection ^-moz- ^-webkit- ^-o- ^-ms-";
        default: return QsciLexerCSS::keywords(set);
        }
    }
};

// The monospace style hint lets font matching pick another fixed-width face where Consolas is
// missing.
QFont CodeFont() {
    QFont font("Consolas", 10);
    font.setStyleHint(QFont::Monospace);
    return font;
}

// Colours, size 10, the font and boldness for every style of the lexer: a rule
// further down the table overrides an earlier one.
template <size_t N>
void Colour(QsciLexer& lexer, const STYLECOLOURS (&rules)[N], const QFont& font) {
    // Rules are applied in table order over every style in their range, so later rules win. In the
    // HTML table, Tag is first made black by the Default to SGMLBlockDefault rule, then dark blue
    // by the Tag rule.
    for (const STYLECOLOURS& rule : rules) {
        for (int style = rule.first; style <= rule.last; ++style) {
            QFont styled = font;
            styled.setBold(rule.bold);
            lexer.setFont(styled, style);
            lexer.setColor(QColor(rule.foreground), style);
            lexer.setPaper(QColor(rule.background), style);
        }
    }
}

}  // namespace

CEditorDlg::CEditorDlg(const QString& text, int mode, QWidget* parent)
    : QDialog(parent), text_(text), editor_(new QsciScintilla(this)), ok_(new QPushButton("OK", this)),
      cancel_(new QPushButton("Cancel", this)) {
    setWindowTitle("Edit");
    setObjectName("EditorDlg");
    editor_->setObjectName("Source");
    // No button is default or auto-default, so Return in the editor inserts a line instead of
    // pressing OK.
    ok_->setDefault(false);
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &CEditorDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &CEditorDlg::reject);
    // setText below also emits textChanged; initialised_ is still false then, so loading the text
    // does not count as a change.
    connect(editor_, &QsciScintilla::textChanged, this, [this] {
        if (initialised_) modified_ = true;
    });

    ConfigureCommon();
    // After the message, an unknown mode still shows the text, uncoloured and without folding.
    if (!ConfigureForMode(mode)) ShowMessage("NOT a format supported");
    editor_->setText(text_);
    // Clears the undo history, so the first Undo cannot take the editor back to an empty text.
    editor_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor_->setModified(false);
    initialised_ = true;
    resize(800, 560);
    // The children are placed by hand, not by a layout; this first placement is made directly
    // rather than through resizeEvent.
    LayOut();
}

void CEditorDlg::ConfigureCommon() {
    editor_->setUtf8(true);
    editor_->setTabWidth(4);
    editor_->setIndentationWidth(4);
    editor_->setWrapMode(QsciScintilla::WrapWord);
    editor_->setMarginType(0, QsciScintilla::NumberMargin);
    editor_->setMarginLineNumbers(0, true);
    // Margin 0 is made as wide as the text "_99999", room for five-digit line numbers.
    editor_->setMarginWidth(0, QString("_99999"));
    // Margin 2 shows the folding markers only and folds on a click.
    editor_->setFolding(QsciScintilla::BoxedTreeFoldStyle, kFoldMargin);
    editor_->setMarginWidth(kFoldMargin, 14);
    editor_->setMarginSensitivity(kFoldMargin, true);
    for (unsigned long marker = QsciScintillaBase::SC_MARKNUM_FOLDEREND; marker <= QsciScintillaBase::SC_MARKNUM_FOLDEROPEN;
         ++marker) {
        editor_->SendScintilla(QsciScintillaBase::SCI_MARKERSETFORE, marker, QColor(Qt::white));
        editor_->SendScintilla(QsciScintillaBase::SCI_MARKERSETBACKSELECTED, marker,
                               QColor(Qt::red));
    }
    editor_->SendScintilla(QsciScintillaBase::SCI_MARKERENABLEHIGHLIGHT, 0UL);
}

// An unknown mode returns false before any lexer is made, so the editor keeps none.
bool CEditorDlg::ConfigureForMode(int mode) {
    QsciLexer* lexer = nullptr;
    const char* foldProperty = nullptr;
    switch (mode) {
    case Html: {
        // The lexer is parented to the editor, which deletes it with itself.
        auto* html = new QsciLexerHTML(editor_);
        Colour(*html, kHtmlColours, CodeFont());
        // Set after Colour: plain text outside tags uses Verdana instead of the code font, keeping
        // Default's colours.
        html->setFont(QFont("Verdana", 10), QsciLexerHTML::Default);
        lexer = html;
        foldProperty = "fold.html";
        break;
    }
    case Javascript: {
        auto* javascript = new QsciLexerJavaScript(editor_);
        Colour(*javascript, kJavascriptColours, CodeFont());
        lexer = javascript;
        foldProperty = "fold.javascript";
        break;
    }
    case Css: {
        auto* css = new CCssLexer(editor_);
        Colour(*css, kCssColours, CodeFont());
        lexer = css;
        foldProperty = "fold.css";
        break;
    }
    default: return false;
    }
    editor_->setLexer(lexer);
    // Folding needs both the general "fold" property and the lexer's own fold property set to 1.
    editor_->SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "fold", "1");
    editor_->SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, foldProperty, "1");
    return true;
}

// Fixed placement: the editor fills all but the bottom 30 pixels, and the two 75x23 buttons sit 25
// pixels above the bottom, OK 160 and Cancel 80 pixels in from the right. Example: at 800x560 the
// editor is 800x530, OK is at (640, 535) and Cancel at (720, 535).
void CEditorDlg::LayOut() {
    const int width = this->width();
    const int height = this->height();
    editor_->setGeometry(0, 0, width, height - kButtonStrip);
    const QSize button(75, 23);
    ok_->setGeometry(QRect(QPoint(width - 160, height - 25), button));
    cancel_->setGeometry(QRect(QPoint(width - 80, height - 25), button));
}

void CEditorDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Resizes during setup are skipped; the constructor places the children itself.
    if (initialised_) LayOut();
}

void CEditorDlg::accept() {
    // text_ takes the editor's text only on OK; after Cancel it still holds the text the dialog
    // opened with.
    text_ = editor_->text();
    QDialog::accept();
}
