#pragma once
// A label that shows a value, usually beside a caption label. Assistive tools read the
// value exactly as it is painted: the label's accessible name is always its text,
// verbatim (no mnemonic "&" taken out, never read as rich text), and it says what the
// value is through its caption, which names it as its buddy (the accessible "label"
// relation) and whose text is its accessible description. A value without a caption
// may carry a description of its own (setAccessibleDescription).
//
// Never give such a label an accessible name: Qt then stops telling assistive tools
// that its text changed.

#include <QLabel>
#include <QPointer>

class TValueLabel : public QLabel {
  Q_OBJECT

public:
  explicit TValueLabel(QWidget *parent = nullptr);

  // The label that says what this value is; it takes this label as its buddy.
  void SetCaption(QLabel *caption);
  QLabel *Caption() const { return caption_; }

private:
  QPointer<QLabel> caption_;
};
