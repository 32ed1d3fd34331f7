#pragma once
// The floating panel of a news article: titled with the headline, the article as plain
// orange text on the screen's dark background, and a spinner in its middle while the
// text loads. One panel, reused for every article; closing it only hides it.
#include <QWidget>

class QPlainTextEdit;

namespace nuvela {

class NewsProgressIndicator;

class NewsArticlePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 400;

    explicit NewsArticlePanel(QWidget* owner);

    // Shows the panel with the headline as title and provisional text, the spinner turning.
    void showLoading(const QString& headline);
    // The fetched text (or a failure text); stops the spinner.
    void showText(const QString& text);

    QPlainTextEdit* textView() const { return mText; }
    NewsProgressIndicator* spinner() const { return mSpinner; }
    QString text() const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QPlainTextEdit* mText;             // child
    NewsProgressIndicator* mSpinner;   // child
};

}  // namespace nuvela
