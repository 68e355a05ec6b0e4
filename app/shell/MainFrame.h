#pragma once
#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include "app/design/FrameParts.h"
#include "app/dialogs/AdjustDialogSupport.h"
#include "app/properties/PropertyPaneHost.h"

class CAdjustBarDlg;
class CAdjustShadowDlg;
class CAdjustTwoNumberDlg;
class CAutoSaver;
class CDocManager;
class CLivePreviewBar;
class CObjectView;
class CPropertiesWnd;
class CSiteView;
class CTesseraView;
class CWorkspace;
class QActionGroup;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QMimeData;
class QSlider;
class QToolBar;

// The main window of Quillora: tabbed documents, menus, accelerators, the
// standard toolbar, the status bar with its zoom slider and position pane, and
// the three docking panes. Every command is a QAction found by its command id.
class CMainFrame : public QMainWindow,
                   public ICommandStates,
                   public IStatusText,
                   public IPropertyPaneHost,
                   public ILivePage {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The command in its current state: changes not yet followed are followed first.
    QAction* Command(int id);
    QAction* exitAction() const { return commands_.value(57665); }
    QAction* aboutAction() const { return commands_.value(57664); }
    QMdiArea* MdiArea() const { return mdiArea_; }
    CWorkspace* Workspace() const { return workspace_; }
    CDocManager* Documents() const { return documents_; }
    CAutoSaver* AutoSaver() const { return autoSaver_; }
    CSiteView* SiteView() const { return siteView_; }
    CObjectView* ObjectView() const { return objectView_; }
    QDockWidget* SiteViewPane() const { return siteDock_; }
    QDockWidget* PageViewPane() const { return pageDock_; }
    QDockWidget* PropertiesPane() const { return propertiesDock_; }
    CPropertiesWnd* PropertiesWnd() const { return propertiesWnd_; }
    // "&Insert": the insert commands, then the widget library once it has shown.
    QMenu* InsertMenu() const { return insertMenu_; }
    QSlider* ZoomSlider() const { return zoomSlider_; }
    QLabel* PositionPane() const { return positionPane_; }
    QLabel* LayoutPane() const { return layoutPane_; }
    QLabel* ZoomPane() const { return zoomPane_; }
    // The Live Preview toggle and its status-bar part.
    CLivePreviewBar* LivePreview() const { return livePreview_; }
    // The design view of the active document window, or null.
    CTesseraView* ActiveView() const;
    // The adjust dialogs, made hidden with the frame.
    CAdjustBarDlg* AdjustBar() const { return adjustBar_; }
    CAdjustShadowDlg* AdjustShadow() const { return adjustShadow_; }
    CAdjustTwoNumberDlg* AdjustTwoNumber() const { return adjustTwoNumber_; }

    // The property pane's side of the frame.
    CTesseraDoc* ActiveDocument() const override;
    LISTINGCONTEXT ListingContext() const override;
    void ShowPropertiesPane() override;
    void HideAdjustDialogs() override;
    std::vector<CTsObject*> CheckedObjects() const override;
    void OpenAdjustTwoNumbers(const std::vector<std::string>& texts, const std::string& name,
                              const std::vector<CTsObject*>& objects) override;
    void OpenAdjustShadow(const std::vector<std::string>& texts, const std::string& name,
                          const std::vector<CTsObject*>& objects) override;
    void OpenAdjustSlider(const std::vector<int>& numbers, const std::string& name, const std::vector<bool>& percent,
                          const std::vector<CTsObject*>& objects) override;
    void ApplyLiveStyles(const std::string& script) override;

    void SetZoom(int percent);
    void ShowPosition(int x, int y) override;
    void ShowSurfaceHint(const QString& text) override;
    // The device width of the current viewport and what the layout check found.
    void ShowLayoutStatus(const QString& text);
    void ReportLayoutStatus(const CTesseraView& view, const QString& text) override;
    bool ShowAdvanced() const { return showAdvanced_; }
    int CurrentLook() const { return currentLook_; }
    void OnApplicationLook(int id);
    void OnShowAdvancedProperty();
    // Adds the debug commands to the Help menu ("/DEBUG" on the command line).
    void EnableDebugCommands();
    void DisableAccelerators() override;
    void RestoreAccelerators() override;
    void UpdateCommandStates() override;
    void InvalidateCommandStates() override;
    void ShowDesignContextMenu() override;
    // Shows the site-dependent menus only while a site is open.
    void UpdateMenusForDocuments();
    void OnAppAbout();
    // The window's size, position and pane arrangement, kept with the settings
    // from one run to the next.
    void SaveWindowLayout() const;
    void RestoreWindowLayout();
    // Files dropped on the window open as site files; false when none was a file.
    bool OpenDroppedFiles(const QMimeData& data);

signals:
    void filesDropped(const QStringList& paths);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* AddCommand(int id, const QString& text, const QKeySequence& shortcut = {});
    void CreateCommands();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreatePanes();
    void ConnectCommands();
    void CyclePane(int step);
    void OpenHelpAddress(const char* address);

    QMap<int, QAction*> commands_;
    QMap<QAction*, QKeySequence> savedShortcuts_;
    bool acceleratorsOff_ = false;
    bool commandStatesStale_ = false;
    QMdiArea* mdiArea_ = nullptr;
    CWorkspace* workspace_ = nullptr;
    CDocManager* documents_ = nullptr;
    CAutoSaver* autoSaver_ = nullptr;
    CSiteView* siteView_ = nullptr;
    CObjectView* objectView_ = nullptr;
    QDockWidget* siteDock_ = nullptr;
    QDockWidget* pageDock_ = nullptr;
    QDockWidget* propertiesDock_ = nullptr;
    CPropertiesWnd* propertiesWnd_ = nullptr;
    CAdjustBarDlg* adjustBar_ = nullptr;
    CAdjustShadowDlg* adjustShadow_ = nullptr;
    CAdjustTwoNumberDlg* adjustTwoNumber_ = nullptr;
    QToolBar* standardToolBar_ = nullptr;
    CLivePreviewBar* livePreview_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMenu* insertMenu_ = nullptr;
    QMenu* siteMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QList<QMenu*> siteMenus_;
    QActionGroup* looks_ = nullptr;
    QSlider* zoomSlider_ = nullptr;
    QLabel* zoomPane_ = nullptr;
    QLabel* positionPane_ = nullptr;
    QLabel* layoutPane_ = nullptr;
    QString surfaceHint_;  // the surface's hint last put in the status bar
    bool showAdvanced_ = false;
    bool debugCommands_ = false;
    int currentLook_ = 210;
};
