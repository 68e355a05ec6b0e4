/*
 * Builds the application's main window: a tabbed document area, three docked panes, the menus, the
 * standard toolbar and the status bar, all driven by one table of command actions keyed by command
 * id. The menus and toolbar fetch their actions through Command(), so the constructor creates the
 * commands first, and the publish command and live preview bar hook into the finished site menu
 * and toolbar. Enabled states are refreshed lazily: InvalidateCommandStates marks them stale and
 * queues one update, and Command() or an opening menu runs it sooner when needed. Document actions
 * go to CDocManager, tree actions to the panes, and design work to the active view.
 */
#include "app/shell/MainFrame.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QCursor>
#include <QToolButton>
#include <QTreeWidget>

#include "app/design/EditorHandlers.h"
#include "app/design/PagePrinter.h"
#include "app/design/SiteCommands.h"
#include "app/dialogs/AdjustBarDlg.h"
#include "app/dialogs/AdjustShadowDlg.h"
#include "app/dialogs/AdjustTwoNumberDlg.h"
#include "app/shell/CatalogueDialogs.h"
#include "app/properties/PropertiesWnd.h"
#include "app/design/TesseraView.h"
#include "app/design/Workspace.h"
#include "app/services/AddressOpener.h"
#include "app/services/UpdateCheck.h"
#include "app/shell/AboutBox.h"
#include "app/shell/ActiveTabCloseButton.h"
#include "app/shell/CommandPrompts.h"
#include "app/shell/DesignCommands.h"
#include "app/shell/DocumentListButton.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocManager.h"
#include "app/shell/LivePreviewBar.h"
#include "app/shell/Looks.h"
#include "app/shell/PublishCommand.h"
#include "app/shell/QtWidgetMenu.h"
#include "app/shell/VersionRevert.h"
#include "app/services/AutoSaver.h"
#include "app/shell/ObjectView.h"
#include "app/shell/SiteView.h"
#include "app/shell/UserSettings.h"
#include "app/shell/WindowsDlg.h"
#include "core/document/AppEventHub.h"
#include "core/design/SurfaceEditor.h"
#include "core/document/TesseraDoc.h"
#include "core/library/ConfigLoader.h"

namespace {

// The maker's pages opened by the help commands.
constexpr const char* kManualAddress = "https://quillora.app/manual";
constexpr const char* kHomeAddress = "https://quillora.app/";
constexpr const char* kForumAddress = "https://quillora.app/forum";

// One menu command: its id, the menu text with mnemonic, and an accelerator in the text form
// QKeySequence parses; an empty string gives no shortcut.
struct COMMAND {
    int id;
    const char* text;
    const char* shortcut;
};

// The commands of the menus (text with the mnemonic, accelerator).
const COMMAND kCommands[] = {
    {ID_FILE_NEW, "&New Site", "Ctrl+N"},
    {ID_FILE_OPEN, "&Open Site...", "Ctrl+O"},
    {ID_FILE_CLOSE, "&Close Site", ""},
    {ID_FILE_SAVE, "&Save Site", "Ctrl+S"},
    {ID_FILE_SAVE_AS, "Save Site &As...", ""},
    {ID_LOAD_TEMPLATE, "&Load Template...", ""},
    {ID_DEMO_SITES, "&Demo Sites...", ""},
    {ID_FILE_PRINT, "&Print Current Page...", "Ctrl+P"},
    {ID_SHOW_WIDGETS_LIST, "&Show Widgets List...", ""},
    {ID_APP_EXIT, "E&xit", ""},
    {ID_MOVE_LEFT, "Move &Left", ""},
    {ID_MOVE_RIGHT, "Move &Right", ""},
    {ID_MOVE_UP, "Move &Up", ""},
    {ID_MOVE_DOWN, "Move &Down", ""},
    {ID_PREVIEW_SITE, "P&review Site", "F5"},
    {ID_SHOW_SITE_PROPERTY, "Show Site &Property", ""},
    {ID_SHOW_SITE_VIEW, "Show Site &View", ""},
    {ID_SET_SITE_VIEWPORT, "Set Site Vie&wport...", ""},
    {ID_ADD_EXTERNAL_FONT, "&Add External Font...", ""},
    {ID_SET_EXPORT_DIRECTORY, "&Set Export Directory...", ""},
    {ID_EXPORT_SITE, "&Export Site...", "F7"},
    {ID_GENERATE_SITEMAP, "&Generate Sitemap...", ""},
    {ID_SHOW_PAGE_PROPERTY, "Sho&w Page Property", ""},
    {ID_SHOW_PAGE_VIEW, "Show &Page View", ""},
    {ID_ADD_PAGE, "&Add Page", ""},
    {ID_DELETE_PAGE, "&Delete Page", ""},
    {ID_CLONE_PAGE, "&Clone Page", ""},
    {ID_CUT_PAGE, "Cut Page", ""},
    {ID_COPY_PAGE, "Copy Page", ""},
    {ID_PASTE_PAGE, "Paste Page", ""},
    {ID_VIEW_TOOLBAR, "&Toolbars and Docking Windows", ""},
    {ID_VIEW_STATUS_BAR, "&Status Bar", ""},
    {ID_SHOW_ADVANCED_PROPERTY, "Show Advanced &Property", ""},
    {ID_SHOW_MANUAL, "Show Manual", ""},
    {ID_GO_HOMEPAGE, "Go homepage...", ""},
    {ID_GO_FORUM, "Go forum...", ""},
    {ID_CHECK_NEW_VERSION, "Check for new version...", ""},
    {ID_WINDOW_NEW, "&New Window", ""},
    {ID_WINDOW_MANAGER, "&Windows...", ""},
    {ID_APP_ABOUT, "&About Quillora...", ""},
    {ID_NEXT_PANE, "Next Pane", "F6"},
    {ID_PREV_PANE, "Previous Pane", "Shift+F6"},
};

// The version of the pane arrangement kept in the settings; a stored arrangement
// of another version is ignored.
constexpr int kLayoutVersion = 1;

// The standard toolbar, in order (0 = separator), of the commands that exist.
const int kStandardToolBar[] = {ID_FILE_NEW, ID_DEMO_SITES, ID_FILE_OPEN, ID_FILE_SAVE, 0,
                                ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0,
                                ID_EDIT_UNDO, ID_EDIT_REDO, 0,
                                ID_INSERT_BLOCK, ID_SHOW_WIDGETS_LIST, 0,
                                ID_PREVIEW_SITE, ID_EXPORT_SITE, ID_SET_EXPORT_DIRECTORY, ID_SET_SITE_VIEWPORT};

// A dashed frame with a plus: the tool that draws a new block.
QIcon InsertBlockIcon() {
    // Drawn at run time on a transparent 32 by 32 pixmap, so the icon needs no image file.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(0x2b, 0x6c, 0xb0), 2, Qt::DashLine));
    painter.drawRect(4, 6, 24, 20);
    painter.setPen(QPen(QColor(0x1a, 0x36, 0x5d), 3));
    painter.drawLine(16, 11, 16, 21);
    painter.drawLine(11, 16, 21, 16);
    return QIcon(pixmap);
}

// Commands without a case get an empty icon and show as text only; cut, copy and paste come from
// the desktop icon theme and are also empty where the theme lacks those names.
QIcon StandardIcon(int id) {
    QStyle* style = QApplication::style();
    switch (id) {
    case ID_FILE_NEW: return style->standardIcon(QStyle::SP_FileIcon);
    case ID_FILE_OPEN: return style->standardIcon(QStyle::SP_DialogOpenButton);
    case ID_FILE_SAVE: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case ID_EDIT_CUT: return QIcon::fromTheme("edit-cut");
    case ID_EDIT_COPY: return QIcon::fromTheme("edit-copy");
    case ID_EDIT_PASTE: return QIcon::fromTheme("edit-paste");
    case ID_EDIT_UNDO: return style->standardIcon(QStyle::SP_ArrowBack);
    case ID_EDIT_REDO: return style->standardIcon(QStyle::SP_ArrowForward);
    case ID_PREVIEW_SITE: return style->standardIcon(QStyle::SP_MediaPlay);
    case ID_EXPORT_SITE: return style->standardIcon(QStyle::SP_DriveNetIcon);
    case ID_SET_EXPORT_DIRECTORY: return style->standardIcon(QStyle::SP_DirIcon);
    case ID_SET_SITE_VIEWPORT: return style->standardIcon(QStyle::SP_DesktopIcon);
    case ID_INSERT_BLOCK: return InsertBlockIcon();
    case ID_DEMO_SITES: return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case ID_SHOW_WIDGETS_LIST: return style->standardIcon(QStyle::SP_FileDialogListView);
    default: return {};
    }
}


}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("Quillora");
    setObjectName("MainFrame");
    resize(1280, 800);
    setAcceptDrops(true);
    // The look is applied before any child widget exists, so every widget is created under the
    // chosen style and palette.
    OnApplicationLook(ReadApplicationLook());

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setViewMode(QMdiArea::TabbedView);
    mdiArea_->setTabPosition(QTabWidget::North);
    mdiArea_->setTabShape(QTabWidget::Rounded);
    mdiArea_->setTabsMovable(true);
    mdiArea_->setDocumentMode(true);
    setCentralWidget(mdiArea_);
    // ActiveView and ActiveDocument are answered by this workspace, built on the document area.
    workspace_ = new CWorkspace(mdiArea_);
    new CActiveTabCloseButton(mdiArea_);
    new CDocumentListButton(mdiArea_);
    documents_ = new CDocManager(this);
    // The auto saver gets the document list through a callback rather than a copy, so it sees
    // documents opened later.
    autoSaver_ = new CAutoSaver([this] { return documents_->Documents(); }, this);

    CreateCommands();
    CreatePanes();
    CreateMenus();
    CreateToolBar();
    AddPublishCommand(*this, *siteMenus_.at(1), *standardToolBar_);  // siteMenus_: edit, site, ...
    CreateStatusBar();
    ConnectCommands();
    // The bar places its toggle after the Preview Site action; its source callbacks return the
    // active document and the page shown in the active view, the page being null while no view is
    // active.
    livePreview_ = new CLivePreviewBar(this, siteMenu_, standardToolBar_, Command(ID_PREVIEW_SITE),
                                       {[this] { return documents_->ActiveDocument(); },
                                        [this] { return ActiveView() ? ActiveView()->CurrentPage() : nullptr; }});
    showAdvanced_ = ReadShowAdvanced();
    Command(ID_SHOW_ADVANCED_PROPERTY)->setChecked(showAdvanced_);
    // The slider starts at 50, the bottom of its range, so SetZoom(100) moves it to 100, whose
    // valueChanged re-enters SetZoom and updates the label and view.
    SetZoom(100);
    // No document window has been opened at this point, so the site menus start hidden and the
    // document commands disabled.
    UpdateMenusForDocuments();
    // The update rules hold outside menus too: toolbar buttons and shortcuts
    // follow the changes the rules read. The hub's events mark most of them (see
    // CHubBindings); the active window is marked here.
    connect(workspace_, &CWorkspace::activeViewChanged, this, &CMainFrame::InvalidateCommandStates);
}

CMainFrame::~CMainFrame() {
    // Closing the document windows activates the next one; the frame's members
    // are gone by the time the base class deletes its children, so nothing may
    // react to activation after this point.
    disconnect(mdiArea_, nullptr, this, nullptr);
    disconnect(mdiArea_, nullptr, documents_, nullptr);
    disconnect(mdiArea_, nullptr, workspace_, nullptr);
}

// Each command's object name is ID_ plus its number and its data is the id; adding it to the frame
// keeps its shortcut working even while its menu is hidden.
QAction* CMainFrame::AddCommand(int id, const QString& text, const QKeySequence& shortcut) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString("ID_%1").arg(id));
    action->setData(id);
    action->setIcon(StandardIcon(id));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    ApplyCommandPrompt(action, id);
    addAction(action);
    commands_.insert(id, action);
    return action;
}

void CMainFrame::CreateCommands() {
    for (const COMMAND& command : kCommands)
        AddCommand(command.id, command.text, QKeySequence(QString::fromLatin1(command.shortcut)));
    // Design commands with id 0 are skipped; each other one runs RunDesignCommand on whichever
    // view is active when it fires, not the one active now.
    for (const DESIGNCOMMAND& command : DesignCommands()) {
        if (!command.id) continue;
        const int id = command.id;
        QAction* action = AddCommand(id, command.text, QKeySequence(QString::fromLatin1(command.shortcut)));
        connect(action, &QAction::triggered, this, [this, id] { RunDesignCommand(id, ActiveView(), this); });
    }
    Command(ID_SHOW_ADVANCED_PROPERTY)->setCheckable(true);
    Command(ID_VIEW_STATUS_BAR)->setCheckable(true);
    Command(ID_VIEW_STATUS_BAR)->setChecked(true);

    looks_ = new QActionGroup(this);
    looks_->setExclusive(true);
    // currentLook_ was set by OnApplicationLook in the constructor before these actions existed,
    // so the matching action is checked here; the exclusive group keeps one look checked.
    for (int id = ID_VIEW_APPLOOK_FIRST; id <= ID_VIEW_APPLOOK_LAST; ++id) {
        const APPLOOK* look = FindLook(id);
        QAction* action = AddCommand(id, look->menuText);
        action->setCheckable(true);
        action->setChecked(id == currentLook_);
        looks_->addAction(action);
        connect(action, &QAction::triggered, this, [this, id] { OnApplicationLook(id); });
    }
}

void CMainFrame::CreateMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    file->addAction(Command(ID_FILE_NEW));
    file->addAction(Command(ID_ADD_PAGE));
    file->addAction(Command(ID_FILE_OPEN));
    file->addAction(Command(ID_FILE_CLOSE));
    file->addAction(Command(ID_FILE_SAVE));
    file->addAction(Command(ID_FILE_SAVE_AS));
    // Revert is a plain menu action, not in the command table, so Command() cannot find it and
    // UpdateMenusForDocuments leaves it alone.
    QAction* revert = file->addAction("Revert to Saved Version...");
    revert->setObjectName("RevertToSavedVersion");
    connect(revert, &QAction::triggered, this, [this] { RevertToSavedVersion(*documents_, this); });
    file->addSeparator();
    file->addAction(Command(ID_LOAD_TEMPLATE));
    file->addAction(Command(ID_DEMO_SITES));
    file->addAction(Command(ID_FILE_PRINT));
    file->addSeparator();
    recentMenu_ = file->addMenu("Recent Site");
    recentMenu_->setObjectName("RecentSite");
    documents_->AttachRecentMenu(recentMenu_);
    file->addSeparator();
    file->addAction(Command(ID_APP_EXIT));

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->addAction(Command(ID_EDIT_UNDO));
    edit->addAction(Command(ID_EDIT_REDO));
    edit->addSeparator();
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_PASTE_AS_SHARED, ID_DELETE_OBJECT}) edit->addAction(Command(id));
    edit->addSeparator();
    for (int id : {ID_EDIT_OBJECT, ID_STOP_EDITING}) edit->addAction(Command(id));
    edit->addSeparator();
    for (int id : {ID_BRING_TO_TOP, ID_SEND_TO_BOTTOM, ID_ALIGN_CENTER, ID_SHOW_RELATED_SHARED})
        edit->addAction(Command(id));
    edit->addSeparator();
    QMenu* tree = edit->addMenu("Widget Tree Manage");
    for (int id : {ID_MOVE_LEFT, ID_MOVE_RIGHT, ID_MOVE_UP, ID_MOVE_DOWN}) tree->addAction(Command(id));
    // These menus refresh enabled states right before showing, so a stale state cannot be seen
    // even if no invalidation was queued.
    for (QMenu* menu : {edit, tree}) connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);

    QMenu* site = siteMenu_ = menuBar()->addMenu("&Site");
    for (int id : {ID_PREVIEW_SITE, ID_SHOW_SITE_PROPERTY, ID_SHOW_SITE_VIEW, ID_SET_SITE_VIEWPORT, ID_ADD_EXTERNAL_FONT})
        site->addAction(Command(id));
    site->addSeparator();
    for (int id : {ID_SET_EXPORT_DIRECTORY, ID_EXPORT_SITE, ID_GENERATE_SITEMAP}) site->addAction(Command(id));

    QMenu* page = menuBar()->addMenu("&Page");
    for (int id : {ID_SHOW_PAGE_PROPERTY, ID_SHOW_PAGE_VIEW}) page->addAction(Command(id));
    page->addSeparator();
    for (int id : {ID_ADD_PAGE, ID_DELETE_PAGE, ID_CLONE_PAGE}) page->addAction(Command(id));
    page->addSeparator();
    for (int id : {ID_CUT_PAGE, ID_COPY_PAGE, ID_PASTE_PAGE}) page->addAction(Command(id));
    page->addSeparator();
    for (int id : {ID_ARRANGE_FOR_VIEWPORT, ID_ARRANGE_ALL_PAGES}) page->addAction(Command(id));
    connect(page, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    insertMenu_ = menuBar()->addMenu("&Insert");
    insertMenu_->setObjectName("Insert");
    insertMenu_->addAction(Command(ID_SHOW_WIDGETS_LIST));
    insertMenu_->addAction(Command(ID_INSERT_BLOCK));
    insertMenu_->addAction(Command(ID_INSERT_PAGE_WIDTH_BLOCK));
    insertMenu_->addSeparator();  // the widget library follows when the menu first shows
    connect(insertMenu_, &QMenu::aboutToShow, this, [this] {
        AppendWidgetMenuOnce(insertMenu_, [this](int id) {
            // Arms the drawing of a new object of the widget's type in the design view shown.
            CTesseraView* view = ActiveView();
            // Ids outside the widget command range, and clicks while no design view is active, are
            // ignored.
            if (view && id >= kFirstWidgetMenuCommand && id <= kLastWidgetMenuCommand)
                view->Editor().ArmInsert(ConfigLoader().TypeForMenuCommand(id));
        });
    });
    QMenu* window = menuBar()->addMenu("&Window");
    window->addAction(Command(ID_WINDOW_NEW));
    window->addAction(Command(ID_WINDOW_MANAGER));
    // Order counts: the publish command takes index 1 as the site menu, and
    // UpdateMenusForDocuments shows or hides all five together.
    siteMenus_ = {edit, site, page, insertMenu_, window};

    QMenu* view = menuBar()->addMenu("&View");
    QMenu* panes = view->addMenu(Command(ID_VIEW_TOOLBAR)->text());
    panes->setObjectName("ID_59392");
    // Rebuilt on each show from the docks' and toolbar's own toggle actions, so the checks match
    // the panes' current visibility.
    connect(panes, &QMenu::aboutToShow, this, [this, panes] {
        panes->clear();
        // The pane and toolbar list of the main window, with the visibility toggles.
        for (QDockWidget* dock : {siteDock_, pageDock_, propertiesDock_}) panes->addAction(dock->toggleViewAction());
        panes->addAction(standardToolBar_->toggleViewAction());
    });
    view->addAction(Command(ID_VIEW_STATUS_BAR));
    QMenu* looks = view->addMenu("Application Look");
    // Look ids 205 to 210 go directly in the menu; the submenu below holds 215 to 218, the colour
    // variants ApplyLook remembers.
    for (int id : {205, 206, 207, 208, 209, 210}) looks->addAction(Command(id));
    QMenu* office = looks->addMenu("Office 200&7");
    for (int id : {215, 216, 217, 218}) office->addAction(Command(id));
    view->addSeparator();
    view->addAction(Command(ID_SHOW_ADVANCED_PROPERTY));
    view->addAction(autoSaver_->ToggleAction());

    helpMenu_ = menuBar()->addMenu("&Help");
    for (int id : {ID_SHOW_MANUAL, ID_GO_HOMEPAGE, ID_GO_FORUM, ID_CHECK_NEW_VERSION}) helpMenu_->addAction(Command(id));
    helpMenu_->addSeparator();
    helpMenu_->addAction(Command(ID_APP_ABOUT));
}

void CMainFrame::CreateToolBar() {
    standardToolBar_ = addToolBar("Standard");
    // The object name lets saveState and restoreState match the toolbar to a stored layout.
    standardToolBar_->setObjectName("Standard");
    for (int id : kStandardToolBar) {
        if (id == 0) standardToolBar_->addSeparator();
        else standardToolBar_->addAction(Command(id));
    }
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    zoomPane_ = new QLabel("100%", bar);
    zoomPane_->setObjectName(QString::number(ID_INDICATOR_ZOOM));
    zoomSlider_ = new QSlider(Qt::Horizontal, bar);
    zoomSlider_->setObjectName(QString::number(ID_INDICATOR_ZOOM_SLIDER));
    // The range matches SetZoom's clamp of 50 to 200 percent, so every slider value passes through
    // unchanged.
    zoomSlider_->setRange(50, 200);
    // The width is measured from a spaced-out sample text in the current font, so it scales with
    // the font size.
    zoomSlider_->setFixedWidth(fontMetrics().horizontalAdvance("Zoom                              Level"));
    positionPane_ = new QLabel(bar);
    positionPane_->setObjectName(QString::number(ID_INDICATOR_POSITION));
    positionPane_->setMinimumWidth(fontMetrics().horizontalAdvance("100 x 100") + 8);
    layoutPane_ = new QLabel(bar);
    layoutPane_->setObjectName("LayoutStatus");
    // Permanent widgets line up on the right in the order added: layout status, zoom label,
    // slider, position.
    bar->addPermanentWidget(layoutPane_);
    bar->addPermanentWidget(zoomPane_);
    bar->addPermanentWidget(zoomSlider_);
    bar->addPermanentWidget(positionPane_);
    connect(zoomSlider_, &QSlider::valueChanged, this, &CMainFrame::SetZoom);
}

void CMainFrame::CreatePanes() {
    siteView_ = new CSiteView(*workspace_, this);
    objectView_ = new CObjectView(*workspace_, this);
    siteDock_ = new QDockWidget("Site View", this);
    // Docks need distinct object names for saveState and restoreState to match them to a stored
    // layout.
    siteDock_->setObjectName("133");
    siteDock_->setWidget(siteView_);
    pageDock_ = new QDockWidget("Page View", this);
    pageDock_->setObjectName("134");
    pageDock_->setWidget(objectView_);
    propertiesDock_ = new QDockWidget("Properties", this);
    propertiesDock_->setObjectName("150");
    propertiesWnd_ = new CPropertiesWnd(this, propertiesDock_);
    propertiesDock_->setWidget(propertiesWnd_);
    adjustBar_ = new CAdjustBarDlg(this, this);
    adjustShadow_ = new CAdjustShadowDlg(this, this);
    adjustTwoNumber_ = new CAdjustTwoNumberDlg(this, this);
    addDockWidget(Qt::LeftDockWidgetArea, siteDock_);
    addDockWidget(Qt::LeftDockWidgetArea, pageDock_);
    // Site and page views share one tabbed area, with the site tab in front.
    tabifyDockWidget(siteDock_, pageDock_);
    siteDock_->raise();
    addDockWidget(Qt::RightDockWidgetArea, propertiesDock_);
    // Initial widths only, 240 pixels left and 340 right; RestoreWindowLayout, when called later,
    // replaces them with the stored arrangement.
    resizeDocks({siteDock_, propertiesDock_}, {240, 340}, Qt::Horizontal);
}

void CMainFrame::ConnectCommands() {
    // Connects an action's triggered signal to a slot with the frame as context, so the connection
    // ends with the frame.
    auto on = [this](int id, auto slot) { connect(Command(id), &QAction::triggered, this, slot); };
    on(ID_FILE_NEW, [this] { documents_->OnFileNew(); });
    on(ID_FILE_OPEN, [this] { documents_->OnFileOpen(); });
    on(ID_FILE_CLOSE, [this] { documents_->OnFileClose(); });
    on(ID_FILE_SAVE, [this] { documents_->OnFileSave(); });
    on(ID_FILE_SAVE_AS, [this] { documents_->OnFileSaveAs(); });
    on(ID_LOAD_TEMPLATE, [this] { documents_->OnLoadTemplate(); });
    on(ID_DEMO_SITES, [this] { ShowDemoSites(this); });
    on(ID_FILE_PRINT, [this] { PrintCurrentPage(ActiveView(), this); });
    on(ID_SHOW_WIDGETS_LIST, [this] { ShowWidgetsList(this); });
    on(ID_APP_EXIT, [this] { close(); });
    on(ID_MOVE_LEFT, [this] { objectView_->OnMoveLeft(); });
    on(ID_MOVE_RIGHT, [this] { objectView_->OnMoveRight(); });
    on(ID_MOVE_UP, [this] { objectView_->OnMoveUp(); });
    on(ID_MOVE_DOWN, [this] { objectView_->OnMoveDown(); });
    on(ID_PREVIEW_SITE, [this] { PreviewSiteCommand(ActiveView()); });
    on(ID_EXPORT_SITE, [this] { ExportSiteCommand(ActiveView()); });
    on(ID_SET_EXPORT_DIRECTORY, [this] { SetExportDirectoryCommand(ActiveView()); });
    on(ID_GENERATE_SITEMAP, [this] { GenerateSitemapCommand(ActiveView()); });
    on(ID_SHOW_SITE_PROPERTY, [this] {
        // The properties refresh is sent with the site's address as its argument; with no active
        // view nothing is sent.
        if (CTesseraView* view = ActiveView()) AppEventHub::Instance().Dispatch(RefreshProperties, intptr_t(&view->Document()->site));
    });
    on(ID_SHOW_PAGE_PROPERTY, [this] {
        if (CTesseraView* view = ActiveView()) AppEventHub::Instance().Dispatch(RefreshProperties, intptr_t(view->CurrentPage()));
    });
    on(ID_SHOW_SITE_VIEW, [this] { siteDock_->show(); siteDock_->raise(); });
    on(ID_SET_SITE_VIEWPORT, [this] { EditSiteListCommand(ActiveView(), "viewport"); });
    on(ID_ADD_EXTERNAL_FONT, [this] { EditSiteListCommand(ActiveView(), "external-font"); });
    on(ID_SHOW_PAGE_VIEW, [this] { pageDock_->show(); pageDock_->raise(); });
    // Shows and raises the site dock first, so the page command runs in a visible tree.
    auto withSiteTree = [this](void (CSiteView::*command)()) {
        return [this, command] {
            siteDock_->show();
            siteDock_->raise();
            (siteView_->*command)();
        };
    };
    on(ID_ADD_PAGE, withSiteTree(&CSiteView::OnAddPage));
    on(ID_DELETE_PAGE, withSiteTree(&CSiteView::OnDeletePage));
    on(ID_CLONE_PAGE, withSiteTree(&CSiteView::OnClonePage));
    // The page clipboard commands of the menu act on the page shown.
    auto onShownPage = [this](int event) {
        return [this, event] {
            if (CTesseraView* view = ActiveView())
                AppEventHub::Instance().Dispatch(event, reinterpret_cast<intptr_t>(view->CurrentPage()));
        };
    };
    on(ID_CUT_PAGE, onShownPage(CutPage));
    on(ID_COPY_PAGE, onShownPage(CopyPage));
    // Paste goes through the site tree, unlike cut and copy, which send the shown page through the
    // event hub.
    on(ID_PASTE_PAGE, [this] { siteView_->OnPastePage(); });
    // Checkable action: triggered carries the new checked state, which becomes the status bar's
    // visibility.
    on(ID_VIEW_STATUS_BAR, [this](bool on) { statusBar()->setVisible(on); });
    on(ID_SHOW_ADVANCED_PROPERTY, [this] { OnShowAdvancedProperty(); });
    on(ID_SHOW_MANUAL, [this] { OpenHelpAddress(kManualAddress); });
    on(ID_GO_HOMEPAGE, [this] { OpenHelpAddress(kHomeAddress); });
    on(ID_GO_FORUM, [this] { OpenHelpAddress(kForumAddress); });
    on(ID_CHECK_NEW_VERSION, [this] { CUpdateCheck::Start(this); });
    on(ID_APP_ABOUT, [this] { OnAppAbout(); });
    on(ID_WINDOW_NEW, [this] { documents_->OnWindowNew(); });
    on(ID_WINDOW_MANAGER, [this] {
        // Modal; the dialog gets the document area and the document manager to act on the open
        // windows.
        CWindowsDlg dialog(mdiArea_, documents_, this);
        dialog.exec();
    });
    on(ID_NEXT_PANE, [this] { CyclePane(1); });
    on(ID_PREV_PANE, [this] { CyclePane(-1); });
    // The Move commands follow the widget tree's current item.
    connect(objectView_->Tree(), &QTreeWidget::currentItemChanged, this, &CMainFrame::InvalidateCommandStates);
}

CTesseraView* CMainFrame::ActiveView() const { return workspace_->ActiveView(); }

CTesseraDoc* CMainFrame::ActiveDocument() const { return workspace_->ActiveDocument(); }

// With no active view, page and site keep the LISTINGCONTEXT defaults; only showAdvanced is set in
// every case.
LISTINGCONTEXT CMainFrame::ListingContext() const {
    LISTINGCONTEXT context;
    context.showAdvanced = showAdvanced_;
    if (CTesseraView* view = ActiveView()) {
        context.page = view->CurrentPage();
        context.site = &view->Document()->site;
    }
    return context;
}

void CMainFrame::HideAdjustDialogs() {
    // The casts give the initializer list one element type; each dialog is null-checked before
    // hiding.
    for (QDialog* dialog : {static_cast<QDialog*>(adjustBar_), static_cast<QDialog*>(adjustShadow_),
                            static_cast<QDialog*>(adjustTwoNumber_)})
        if (dialog) dialog->hide();
}

void CMainFrame::OpenAdjustTwoNumbers(const std::vector<std::string>& texts, const std::string& name,
                                      const std::vector<CTsObject*>& objects) {
    adjustTwoNumber_->Open(texts, name, objects);
}

void CMainFrame::OpenAdjustShadow(const std::vector<std::string>& texts, const std::string& name,
                                  const std::vector<CTsObject*>& objects) {
    adjustShadow_->Open(texts, name, objects);
}

void CMainFrame::OpenAdjustSlider(const std::vector<int>& numbers, const std::string& name,
                                  const std::vector<bool>& percent, const std::vector<CTsObject*>& objects) {
    adjustBar_->Open(numbers, name, percent, objects);
}

void CMainFrame::ApplyLiveStyles(const std::string& script) {
    // Without an active view the styles are dropped.
    CTesseraView* view = ActiveView();
    if (!view) return;
    view->RunScript(QString::fromStdString(script));
    view->AfterPageLoaded(false);  // measures again and moves the selection frames
}

void CMainFrame::ShowPropertiesPane() {
    propertiesDock_->show();
    propertiesDock_->raise();
}

std::vector<CTsObject*> CMainFrame::CheckedObjects() const { return objectView_->CollectChecked(); }

// Example: 250 clamps to 200; with the slider at 120 it is set to 200 and this call returns, and
// the re-entered call finds them equal and updates the label and active view once.
void CMainFrame::SetZoom(int percent) {
    percent = std::clamp(percent, 50, 200);
    if (zoomSlider_->value() != percent) {
        zoomSlider_->setValue(percent);  // comes back here through valueChanged
        return;
    }
    zoomPane_->setText(QString("%1%").arg(percent));
    if (CTesseraView* view = ActiveView()) view->ApplyZoom(percent);
}

// saveState records docks and toolbars by object name, tagged with kLayoutVersion.
void CMainFrame::SaveWindowLayout() const { WriteWindowLayout({saveGeometry(), saveState(kLayoutVersion)}); }

// Empty stored data is skipped; restoreState also refuses a state saved under another
// kLayoutVersion, leaving the current arrangement.
void CMainFrame::RestoreWindowLayout() {
    const WINDOWLAYOUT layout = ReadWindowLayout();
    if (!layout.geometry.isEmpty()) restoreGeometry(layout.geometry);
    if (!layout.state.isEmpty()) restoreState(layout.state, kLayoutVersion);
}

void CMainFrame::ShowPosition(int x, int y) { positionPane_->setText(QString("%1 x %2").arg(x).arg(y)); }

// A non-empty hint is remembered and shown; an empty one clears the status message only if it
// still shows this hint, so a message shown since is kept.
void CMainFrame::ShowSurfaceHint(const QString& text) {
    if (!text.isEmpty()) {
        surfaceHint_ = text;
        statusBar()->showMessage(text);
        return;
    }
    if (statusBar()->currentMessage() == surfaceHint_) statusBar()->clearMessage();
    surfaceHint_.clear();
}

void CMainFrame::ShowLayoutStatus(const QString& text) { layoutPane_->setText(text); }

void CMainFrame::ReportLayoutStatus(const CTesseraView& view, const QString& text) {
    // Only the view shown in the pane, or any view when none is shown, may set the layout status,
    // so background views cannot overwrite it.
    const CTesseraView* shown = workspace_->PaneView();
    if (shown && shown != &view) return;
    ShowLayoutStatus(text);
}

void CMainFrame::OnApplicationLook(int id) {
    // Unknown ids, such as a bad stored setting, fall back to the default look; the id actually
    // applied is the one checked and stored.
    if (!FindLook(id)) id = ID_VIEW_APPLOOK_DEFAULT;
    currentLook_ = id;
    ApplyLook(id);
    if (QAction* action = Command(id)) action->setChecked(true);
    WriteApplicationLook(id);
}

void CMainFrame::OnShowAdvancedProperty() {
    // The action is checkable, so it has already flipped its own check; flipping the flag and
    // setting the check from it keeps both in step before the properties pane is refreshed to
    // reflect the flag.
    showAdvanced_ = !showAdvanced_;
    Command(ID_SHOW_ADVANCED_PROPERTY)->setChecked(showAdvanced_);
    WriteShowAdvanced(showAdvanced_);
    AppEventHub::Instance().Dispatch(RefreshProperties);
}

void CMainFrame::EnableDebugCommands() {
    // Runs once; a second call would add duplicate menu items and connections.
    if (debugCommands_) return;
    debugCommands_ = true;
    helpMenu_->addSeparator();
    helpMenu_->addAction(AddCommand(ID_SHOW_DEVTOOLS, "&Show DevTools"));
    helpMenu_->addAction(AddCommand(ID_DUMP_UNDO_REDO, "Dump Undo Redo"));
    helpMenu_->addAction(AddCommand(ID_DUMP_SHARED_OBJECTS, "Dump Shared Objects"));
    connect(Command(ID_SHOW_DEVTOOLS), &QAction::triggered, this, [this] {
        if (CTesseraView* view = ActiveView()) view->ShowDevTools();
    });
    connect(Command(ID_DUMP_UNDO_REDO), &QAction::triggered, this, [this] {
        if (CTesseraView* view = ActiveView()) view->Document()->history.Dump();
    });
    connect(Command(ID_DUMP_SHARED_OBJECTS), &QAction::triggered, this, [this] {
        if (CTesseraView* view = ActiveView()) DumpSharedObjects(view);
    });
}

void CMainFrame::ShowDesignContextMenu() {
    QMenu menu(this);
    FillDesignContextMenu(menu, ActiveView(), this);
    // exec blocks until the menu closes; the menu lives on the stack and is destroyed afterwards.
    menu.exec(QCursor::pos());
}

void CMainFrame::DisableAccelerators() {
    // The guard stops a second call from saving the already cleared, empty shortcuts over the real
    // ones. Commands without a shortcut are not recorded, so restoring leaves them untouched.
    if (acceleratorsOff_) return;
    acceleratorsOff_ = true;
    for (QAction* action : commands_) {
        if (action->shortcut().isEmpty()) continue;
        savedShortcuts_.insert(action, action->shortcut());
        action->setShortcut({});
    }
}

void CMainFrame::RestoreAccelerators() {
    if (!acceleratorsOff_) return;
    acceleratorsOff_ = false;
    // Restores exactly the saved set and empties it, so a later disable starts afresh.
    for (auto it = savedShortcuts_.begin(); it != savedShortcuts_.end(); ++it) it.key()->setShortcut(it.value());
    savedShortcuts_.clear();
}

void CMainFrame::UpdateMenusForDocuments() {
    // Open means at least one document window exists; the site menus and document commands follow
    // it, and the other command states are refreshed at once.
    const bool open = !mdiArea_->subWindowList().isEmpty();
    for (QMenu* menu : siteMenus_) menu->menuAction()->setVisible(open);
    for (int id : {ID_ADD_PAGE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_CLOSE, ID_FILE_PRINT, ID_PREVIEW_SITE,
                   ID_EXPORT_SITE, ID_SET_EXPORT_DIRECTORY, ID_GENERATE_SITEMAP, ID_SET_SITE_VIEWPORT,
                   ID_ADD_EXTERNAL_FONT})
        Command(id)->setEnabled(open);
    UpdateCommandStates();
}

QAction* CMainFrame::Command(int id) {
    // A stale state is refreshed before the action is handed out, so callers read current enabled
    // flags. UpdateCommandStates clears the flag before calling back here, which ends the
    // recursion.
    if (commandStatesStale_) UpdateCommandStates();
    return commands_.value(id);
}

void CMainFrame::InvalidateCommandStates() {
    // Many invalidations before the event loop runs coalesce into one queued update; if Command()
    // or a menu refreshed first, the queued call finds the flag clear and does nothing.
    if (commandStatesStale_) return;
    commandStatesStale_ = true;
    QMetaObject::invokeMethod(this, [this] {
        if (commandStatesStale_) UpdateCommandStates();
    }, Qt::QueuedConnection);
}

void CMainFrame::UpdateCommandStates() {
    commandStatesStale_ = false;
    CTesseraView* view = ActiveView();
    for (const DESIGNCOMMAND& command : DesignCommands())
        if (command.id) Command(command.id)->setEnabled(DesignCommandEnabled(command.id, view));
    // The widget tree updates its own state before the Move commands read its CanMove answers.
    objectView_->UpdateCommandStates();
    Command(ID_MOVE_LEFT)->setEnabled(objectView_->CanMoveLeft());
    Command(ID_MOVE_RIGHT)->setEnabled(objectView_->CanMoveRight());
    Command(ID_MOVE_UP)->setEnabled(objectView_->CanMoveUp());
    Command(ID_MOVE_DOWN)->setEnabled(objectView_->CanMoveDown());
}

// Example: view, site dock and properties visible give three panes; with focus in the site tree
// (1), step -1 gives (1 - 1 + 3) % 3 = 0, the view. Adding the size keeps the index non-negative
// when stepping back from 0, and focus outside every pane counts as the first.
void CMainFrame::CyclePane(int step) {
    QList<QWidget*> panes;
    if (CTesseraView* view = ActiveView()) panes << view;
    for (QDockWidget* dock : {siteDock_, pageDock_, propertiesDock_})
        if (dock->isVisible()) panes << dock->widget();
    if (panes.isEmpty()) return;
    int current = 0;
    for (int i = 0; i < panes.size(); ++i)
        if (panes[i]->isAncestorOf(focusWidget()) || panes[i] == focusWidget()) current = i;
    panes[(current + step + panes.size()) % panes.size()]->setFocus();
}

void CMainFrame::OpenHelpAddress(const char* address) { OpenInBrowser(QUrl(address), this); }

void CMainFrame::OnAppAbout() {
    CAboutDlg dialog(this);
    dialog.exec();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // If any document refuses to close, the close is ignored and the window stays open.
    if (!documents_->CloseAllDocuments()) {
        event->ignore();
        return;
    }
    WriteShowDemoSiteAfterStarted(ReadShowDemoSiteAfterStarted());
    QMainWindow::closeEvent(event);
}

// Any URL list is accepted while dragging; non-local URLs are filtered out only on drop.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    if (OpenDroppedFiles(*event->mimeData())) event->acceptProposedAction();
}

// Opens each local file in drop order, emits filesDropped once with all their paths, and returns
// false when none were local so the drop is not accepted.
bool CMainFrame::OpenDroppedFiles(const QMimeData& data) {
    QStringList paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    for (const QString& path : paths) documents_->OpenDocumentFile(path);
    if (!paths.isEmpty()) emit filesDropped(paths);
    return !paths.isEmpty();
}
