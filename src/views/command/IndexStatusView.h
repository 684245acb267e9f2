#pragma once
// The strip at the bottom of the command window while a full build of the index runs:
// a spinner, "Indexing vault...", the file count and a progress bar. Hidden otherwise.
#include <QWidget>

class TagIndexService;
class TextView;
class ValueTransition;

class IndexStatusView : public QWidget {
    Q_OBJECT
public:
    static constexpr int progressBarWidth = 100;
    static constexpr int progressBarHeight = 4;

    explicit IndexStatusView(TagIndexService &tagIndex, QWidget *parent = nullptr);

    QString titleText() const;
    QString countText() const;
    // The width the progress fill is heading for.
    qreal targetFillWidth() const { return m_targetFillWidth; }

    static QString countText(int indexedFileCount, int totalFileCount);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class ProgressBar;

    void refresh();

    TagIndexService &m_tagIndex;
    TextView *m_title;
    TextView *m_count;
    ProgressBar *m_progressBar;
    qreal m_targetFillWidth = 0;
};
