#pragma once
// Limits the length of a text field's text: an edit whose result would be longer than
// maximumLength characters (UTF-16 units) is refused, with no replacement and no message.
#include <QValidator>

#include <cstdint>
#include <limits>

namespace nuvela {

class APTextFieldFormatter : public QValidator {
    Q_OBJECT
public:
    explicit APTextFieldFormatter(QObject* parent = nullptr);

    int32_t maximumLength() const { return mMaxLength; }
    void setMaximumLength(int32_t length) { mMaxLength = length; }

    State validate(QString& input, int& position) const override;

private:
    int32_t mMaxLength = std::numeric_limits<int32_t>::max();
};

}  // namespace nuvela
