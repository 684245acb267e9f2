#pragma once
// The content of the floating command window: a rounded card holding the command editor with
// its suggestion dropdown, the command chips, the results list and the index strip, with the
// toasts over it. It routes the editor's keys to the dropdown or the results list, runs the
// typed command with a pulse and a flash, inserts commands, and opens a chosen result.
#include "models/ArrowDirection.h"
#include "models/Command.h"
#include "models/NoteSearchResult.h"
#include "views/command/window/FloatingWindowServices.h"

#include <QList>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

class CommandCard;
class CommandShortcutsRow;
class CommandTemplateState;
class CustomTextEditor;
class EdgeFadeTransition;
class FloatingDropdown;
class IndexStatusView;
class SearchResultsNavigator;
class SearchResultsView;
class SpringPulse;
class ToastContainerView;

class FloatingWindowView : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardHeight = 164;
    static constexpr int cardHeightWithDropdown = 264;
    static constexpr int resultsExtraHeight = 320;
    static constexpr int horizontalPadding = 30;
    static constexpr int verticalPadding = 10;
    static constexpr qreal pulseScale = 1.05;
    static constexpr int pulseMs = 100;
    static constexpr int flashMs = 300;
    static constexpr int focusDelayMs = 100;

    // Works with the application's shared services.
    explicit FloatingWindowView(QWidget *parent = nullptr);
    FloatingWindowView(const FloatingWindowServices &services, QWidget *parent = nullptr);
    ~FloatingWindowView() override;

    CommandTemplateState &commandTemplateState() const { return *m_state; }
    // 164, or 264 with the dropdown shown; 320 more while the results list is shown.
    int dynamicHeight() const;

    bool isFocused() const { return m_isFocused; }
    QList<NoteSearchResult> searchResults() const;
    bool showSearchResults() const;
    int selectedSearchResultIndex() const;
    bool searchResultsHaveFocus() const;
    qreal springScale() const;

    CommandCard *card() const { return m_card; }
    CustomTextEditor *editor() const { return m_editor; }
    FloatingDropdown *dropdown() const { return m_dropdown; }
    CommandShortcutsRow *shortcutsRow() const { return m_shortcutsRow; }
    SearchResultsView *resultsView() const { return m_resultsView; }
    // The strip with its padding, and how it comes and goes.
    QWidget *indexStrip() const { return m_indexStrip; }
    EdgeFadeTransition *indexStripTransition() const { return m_stripTransition; }
    IndexStatusView *indexStatusView() const { return m_indexStatus; }
    ToastContainerView *toastContainer() const { return m_toastContainer; }

    void handleCommandEnter();
    bool handleSearchResultArrowKey(ArrowDirection direction);
    void handleTabKey();
    void handleCommandShortcut(Command command);
    void openSelectedSearchResult();

    QSize sizeHint() const override;

    // The card's rounded shape as drawn now (grown by a running pulse), in this view's coordinates.
    QRegion cardRegion() const;
    // While a dropdown is open the clear area beside the card takes clicks too (to close it).
    bool takesClicksBesideCard() const;
    // A click in the window's clear area beside the card, or outside the window while it holds
    // the pointer: it closes an open dropdown.
    void tapBesideCard();

    // The card casts its shadow into the clear area, where transparency can be shown.
    void setShadowShown(bool shown);
    bool shadowShown() const { return m_shadowShown; }

Q_SIGNALS:
    // A result has been opened in Obsidian: the window should go (an explicit hide, so that a
    // window already hidden stays hidden).
    void hideRequested();
    // The card's place or size changed, or the area beside it started or stopped taking clicks.
    void shapeChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildCard();
    void connectState();
    void connectEditor();
    void dropdownOpenedOrClosed();

    bool onEnterKey();
    bool onArrowKey(ArrowDirection direction);
    void onTextChange();
    void openResult(const NoteSearchResult &result);

    void setFocused(bool focused);
    void refreshResults();
    void refreshDropdown();
    void refreshLayout();
    void placeDropdown();
    void syncEditorText();
    void flash(bool succeeded);

    FloatingWindowServices m_services;
    CommandTemplateState *m_state;
    SearchResultsNavigator *m_navigator;
    bool m_isFocused = false;

    QWidget *m_stack;
    CommandCard *m_card = nullptr;
    QWidget *m_editorArea = nullptr;
    CustomTextEditor *m_editor = nullptr;
    FloatingDropdown *m_dropdown = nullptr;
    CommandShortcutsRow *m_shortcutsRow = nullptr;
    SearchResultsView *m_resultsView = nullptr;
    QWidget *m_indexStrip = nullptr;
    IndexStatusView *m_indexStatus = nullptr;
    EdgeFadeTransition *m_stripTransition = nullptr;
    ToastContainerView *m_toastContainer = nullptr;
    SpringPulse *m_pulse = nullptr;
    bool m_shadowShown = false;
    // The shadow for the card's present size and pixel ratio.
    QPixmap m_shadow;
};
