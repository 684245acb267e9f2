#pragma once
// A window that shows every shared control in each of its states, side by side, for
// looking the controls over (and for screenshots through --grab).
#include <QWidget>

class QGridLayout;

class GalleryWindow : public QWidget {
    Q_OBJECT
public:
    explicit GalleryWindow(QWidget *parent = nullptr);

    // Puts the showcased controls into their hover, press and focus states; call once shown.
    void applyStates();

private:
    void addRow(const QString &name, const QList<QWidget *> &controls);
    void addButtons();
    void addFields();
    void addCheckboxes();
    void addTabs();
    void addKeyCaps();
    void addSymbols();

    QGridLayout *m_grid;
    int m_row = 0;
    QList<QWidget *> m_hovered;
    QList<QWidget *> m_pressed;
    QList<QWidget *> m_focused;
    QList<QPair<QWidget *, QPoint>> m_movedOver;
};
