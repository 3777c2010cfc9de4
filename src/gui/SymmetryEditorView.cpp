#include "gui/SymmetryEditorView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "control/MainControl.h"
#include "gui/SymmetryPictures.h"
#include "platform/Ui.h"

namespace qd {

namespace {

constexpr int kPicture = 37;
constexpr int kTextLeft = 50;
constexpr int kTextDown = 10;
constexpr int kButtonIcon = 28;
constexpr int kButtonSize = 34;

// One row of a type box: the picture at the row's top left, the text 50 right and 10 down.
void drawTypeItem(QPainter& p, const QRect& row, const QPixmap& picture, const QString& text,
                  const QColor& textColour) {
  if (!picture.isNull()) p.drawPixmap(row.topLeft(), picture);
  p.setPen(textColour);
  const QFontMetrics fm(p.font());
  p.drawText(row.left() + kTextLeft, row.top() + kTextDown + fm.ascent(), text);
}

class TypeItemDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    p->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    drawTypeItem(
        *p, option.rect, index.data(Qt::DecorationRole).value<QPixmap>(),
        index.data(Qt::DisplayRole).toString(),
        selected ? option.palette.highlightedText().color() : option.palette.text().color());
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QFontMetrics fm(option.font);
    return {kTextLeft + fm.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 8,
            SymmetryTypeBox::kRow};
  }
};

void setCheckedQuietly(QAbstractButton* box, bool on) {
  if (box->isChecked() == on) return;
  const QSignalBlocker block(box);
  box->setChecked(on);
}

const char* const kMemo[] = {
    "From the first ComboBox you select a Point Group G.",
    "With the lower ComboBox you select a subgroup H of index 2 in G.",
    "We search cubes c with the following properties:",
    "1. All elements of H are in the symmetry group of c.",
    "2. Applying any other  element of G to c gives the inverse of c.",
};

}  // namespace

// ---- the type boxes ----

SymmetryTypeBox::SymmetryTypeBox(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new TypeItemDelegate(this));
  // Five rows at a time: without this, some styles open the list over the whole screen.
  setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  setMaxVisibleItems(5);
  setIconSize(QSize(kPicture, kPicture));
}

QSize SymmetryTypeBox::sizeHint() const {
  int text = fontMetrics().horizontalAdvance(QStringLiteral("C1 (Identitiy)"));
  for (int i = 0; i < count(); ++i)
    text = std::max(text, fontMetrics().horizontalAdvance(itemText(i)));
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  const QSize content(kTextLeft + text + 8, kRow);
  return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, content, this);
}

void SymmetryTypeBox::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  opt.currentText.clear();
  opt.currentIcon = QIcon();
  p.drawComplexControl(QStyle::CC_ComboBox, opt);
  if (currentIndex() < 0) return;
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  const QRect row(field.left(), field.top() + (field.height() - kRow) / 2, field.width(), kRow);
  p.setClipRect(field);
  drawTypeItem(
      p, row, itemData(currentIndex(), Qt::DecorationRole).value<QPixmap>(),
      itemText(currentIndex()),
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
}

// ---- the page ----

SymmetryEditorView::SymmetryEditorView(MainControl& control, Ui& ui, QWidget* parent)
    : QWidget(parent), control_(control), editor_(control.symmetry), ui_(ui) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->setSpacing(4);

  // Types, "Type Info" and "Show".
  auto* top = new QHBoxLayout;
  auto* typeColumn = new QVBoxLayout;
  typeColumn->addWidget(new QLabel(QStringLiteral("Select one of the 33 Symmetry Types"), this));
  types_ = new SymmetryTypeBox(this);
  types_->setObjectName(QStringLiteral("CbSymmetries"));
  for (int t = 0; t < kSymmetryTypes; ++t)
    types_->addItem(QString::fromUtf8(symmetryTypes[t].itemText.data(),
                                      static_cast<int>(symmetryTypes[t].itemText.size())));
  for (int t = 0; t < kSymmetryTypes; ++t)
    types_->setItemData(t, symmetryGroupPicture(typeElements(t), kPicture), Qt::DecorationRole);
  types_->setCurrentIndex(-1);
  typeColumn->addWidget(types_);
  top->addLayout(typeColumn, 1);
  connect(types_, &QComboBox::activated, this,
          [this](int index) { run([this, index] { editor_.CbSymmetriesChange(index); }); });

  auto* info = new QGroupBox(QStringLiteral("Type Info"), this);
  auto* infoLayout = new QGridLayout(info);
  infoLayout->addWidget(new QLabel(QStringLiteral("Size:"), info), 0, 0);
  size_ = new QLabel(info);
  size_->setObjectName(QStringLiteral("LSymSize"));
  size_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("18,345,885,696")));
  infoLayout->addWidget(size_, 0, 1);
  infoLayout->addWidget(new QLabel(QStringLiteral("Symmetries:"), info), 1, 0);
  order_ = new QLabel(info);
  order_->setObjectName(QStringLiteral("LSymN"));
  infoLayout->addWidget(order_, 1, 1);
  top->addWidget(info);
  layout->addLayout(top);

  auto* show = new QGroupBox(QStringLiteral("Show"), this);
  auto* showLayout = new QHBoxLayout(show);
  showSym_ = new QRadioButton(QStringLiteral("Symmetry Buttons"), show);
  showSym_->setObjectName(QStringLiteral("RBSym"));
  showSym_->setChecked(true);
  showAnti_ = new QRadioButton(QStringLiteral("AntiSymmetry Box"), show);
  showAnti_->setObjectName(QStringLiteral("RBASym"));
  showLayout->addWidget(showSym_);
  showLayout->addWidget(showAnti_);
  showLayout->addStretch(1);
  layout->addWidget(show);
  connect(showSym_, &QRadioButton::clicked, this,
          [this] { run([this] { editor_.RBSymClick(); }); });
  connect(showAnti_, &QRadioButton::clicked, this,
          [this] { run([this] { editor_.RBASymClick(); }); });

  // The element buttons.
  buttonGroup_ = new QGroupBox(QStringLiteral("Current Symmetry Selection"), this);
  buttonGroup_->setObjectName(QStringLiteral("GBSpeed"));
  auto* grid = new QGridLayout(buttonGroup_);
  grid->setSpacing(2);
  buttonMenu_ = new QMenu(this);
  applyItem_ = buttonMenu_->addAction(QStringLiteral("Apply Symmetry to selected Cubes"));
  QAction* useAnti = buttonMenu_->addAction(QStringLiteral("Use as AntiSymmetry"));
  connect(applyItem_, &QAction::triggered, this, [this] {
    run([this] { editor_.MIApplySymToSelClick(); });
    emit listChanged();
  });
  connect(useAnti, &QAction::triggered, this,
          [this] { run([this] { editor_.MIUseAsAntiSymmetryClick(); }); });
  // Rows by kind of element: edge half turns, edge planes, face turns, face planes and
  // rotoreflections, corner turns and the centre.
  const int rowOf[kSymmetryButtons] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2,
                                       2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4};
  int column[5] = {};
  for (int b = 0; b < kSymmetryButtons; ++b) {
    const SymmetryButton& sb = symmetryButtons[b];
    auto* button = new QToolButton(buttonGroup_);
    button->setObjectName(QString::fromUtf8(sb.name.data(), static_cast<int>(sb.name.size())));
    button->setCheckable(true);
    button->setAutoRaise(true);
    const QPixmap picture = symmetryElementPicture(sb.tag, kButtonIcon);
    QPixmap framed = picture;
    {
      // A raised element maps the cube to its inverse: its picture gets a red frame.
      QPainter p(&framed);
      p.setPen(QPen(QColor(220, 0, 0), 2));
      p.drawRect(QRectF(1, 1, kButtonIcon - 2, kButtonIcon - 2));
    }
    icons_[b] = {QIcon(picture), QIcon(framed)};
    button->setIcon(icons_[b][0]);
    button->setIconSize(QSize(kButtonIcon, kButtonIcon));
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setToolTip(QString::fromUtf8(sb.hint.data(), static_cast<int>(sb.hint.size())));
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    buttons_[b] = button;
    grid->addWidget(button, rowOf[b], column[rowOf[b]]++);
    connect(button, &QToolButton::clicked, this,
            [this, b] { run([this, b] { editor_.SBSymmetriesClick(b); }); });
    connect(button, &QWidget::customContextMenuRequested, this, [this, b](const QPoint& at) {
      editor_.ApplySymPopUpPopup(symmetryButtons[b].tag);
      applyItem_->setEnabled(editor_.applyItemEnabled());
      buttonMenu_->popup(buttons_[b]->mapToGlobal(at));
    });
  }
  selfInverse_ = new QCheckBox(QStringLiteral("Selfinverse"), buttonGroup_);
  selfInverse_->setObjectName(QStringLiteral("CSelfInverse"));
  grid->addWidget(selfInverse_, 4, 5, 1, 3);
  connect(selfInverse_, &QCheckBox::clicked, this,
          [this](bool on) { run([this, on] { editor_.CSelfInverseClick(on); }); });
  grid->setColumnStretch(8, 1);
  layout->addWidget(buttonGroup_);

  // The anti-symmetry box, in the buttons' place while it is shown.
  antiGroup_ = new QGroupBox(QStringLiteral("Subgroup of Index 2"), this);
  antiGroup_->setObjectName(QStringLiteral("GBAntiSym"));
  auto* antiLayout = new QVBoxLayout(antiGroup_);
  subgroups_ = new SymmetryTypeBox(antiGroup_);
  subgroups_->setObjectName(QStringLiteral("CBASy"));
  antiLayout->addWidget(subgroups_);
  connect(subgroups_, &QComboBox::activated, this,
          [this](int index) { run([this, index] { editor_.CBASyChange(index); }); });
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("MemoAntisym"));
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  for (const char* line : kMemo) memo_->appendPlainText(QString::fromUtf8(line));
  memo_->setFixedHeight(memo_->fontMetrics().lineSpacing() * 8 + 10);
  antiLayout->addWidget(memo_);
  antiGroup_->hide();
  layout->addWidget(antiGroup_);

  // Options.
  auto* options = new QHBoxLayout;
  auto* counts = new QGroupBox(QStringLiteral("Number of Colors"), this);
  auto* countsLayout = new QGridLayout(counts);
  for (int n = 1; n <= 6; ++n) {
    auto* box = new QCheckBox(QString::number(n), counts);
    box->setObjectName(QStringLiteral("CBn%1").arg(n));
    colours_[n - 1] = box;
    countsLayout->addWidget(box, (n - 1) / 3, (n - 1) % 3);
    connect(box, &QCheckBox::clicked, this,
            [this, n](bool on) { run([this, n, on] { editor_.CBnClick(n, on); }); });
  }
  options->addWidget(counts);
  auto* perm = new QGroupBox(QStringLiteral("Permutation"), this);
  auto* permLayout = new QGridLayout(perm);
  const char* modeNames[] = {"Full Cube", "Edges Even", "Corners Even", "Edges Odd", "Corners Odd"};
  const char* modeObjects[] = {"RBAll", "RBEdgesE", "RBCornersE", "RBEdgesO", "RBCornersO"};
  const SymPermMode modeValues[] = {SymPermMode::FullCube, SymPermMode::EdgesEven,
                                    SymPermMode::CornersEven, SymPermMode::EdgesOdd,
                                    SymPermMode::CornersOdd};
  const int place[5][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
  for (int m = 0; m < 5; ++m) {
    auto* radio = new QRadioButton(QString::fromUtf8(modeNames[m]), perm);
    radio->setObjectName(QString::fromUtf8(modeObjects[m]));
    modes_[m] = radio;
    permLayout->addWidget(radio, place[m][0], place[m][1]);
    const SymPermMode value = modeValues[m];
    connect(radio, &QRadioButton::clicked, this,
            [this, value] { run([this, value] { editor_.setMode(value); }); });
  }
  options->addWidget(perm, 1);
  layout->addLayout(options);

  auto* filters = new QGridLayout;
  exact_ = new QRadioButton(QStringLiteral("Exactly this Symmetry"), this);
  exact_->setObjectName(QStringLiteral("RBExact"));
  higher_ = new QRadioButton(QStringLiteral("Allow higher Symmetry"), this);
  higher_->setObjectName(QStringLiteral("RBHigher"));
  auto* exactGroup = new QButtonGroup(this);
  exactGroup->addButton(exact_);
  exactGroup->addButton(higher_);
  connect(exact_, &QRadioButton::clicked, this, [this] { run([this] { editor_.exact = true; }); });
  connect(higher_, &QRadioButton::clicked, this,
          [this] { run([this] { editor_.exact = false; }); });
  noSelfInverse_ = new QCheckBox(QStringLiteral("No Selfinverse"), this);
  noSelfInverse_->setObjectName(QStringLiteral("CBSelfInverse"));
  connect(noSelfInverse_, &QCheckBox::clicked, this,
          [this](bool on) { run([this, on] { editor_.CBSelfInverseClick(on); }); });
  isomorph_ = new QCheckBox(QStringLiteral("Allow Isomorphics"), this);
  isomorph_->setObjectName(QStringLiteral("CBIsomorph"));
  connect(isomorph_, &QCheckBox::clicked, this,
          [this](bool on) { run([this, on] { editor_.CBIsomorphClick(on); }); });
  continuous_ = new QCheckBox(QStringLiteral("Continuous"), this);
  continuous_->setObjectName(QStringLiteral("CBContinuous"));
  connect(continuous_, &QCheckBox::clicked, this,
          [this](bool on) { run([this, on] { editor_.continuous = on; }); });
  findGenerators_ = new QCheckBox(QStringLiteral("Find Generators"), this);
  findGenerators_->setObjectName(QStringLiteral("SymFindGenerators"));
  connect(findGenerators_, &QCheckBox::clicked, this,
          [this](bool on) { run([this, on] { editor_.findGenerators = on; }); });
  filters->addWidget(exact_, 0, 0);
  filters->addWidget(higher_, 1, 0);
  filters->addWidget(noSelfInverse_, 0, 1);
  filters->addWidget(isomorph_, 1, 1);
  filters->addWidget(continuous_, 2, 0);
  filters->addWidget(findGenerators_, 2, 1);
  layout->addLayout(filters);

  auto* buttons = new QHBoxLayout;
  run_ = new QPushButton(QString::fromUtf8(kStartSearch), this);
  run_->setObjectName(QStringLiteral("BRunSym"));
  run_->setMinimumWidth(
      std::max(run_->sizeHint().width(), run_->fontMetrics().horizontalAdvance(kStopSearch) + 24));
  connect(run_, &QPushButton::clicked, this, [this] { run([this] { editor_.BRunSymClick(); }); });
  buttons->addWidget(run_);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  layout->addStretch(1);

  editor_.changed = [this] {
    updateControls();
    emit listChanged();
  };
  editor_.cubeAdded = [this] { emit listChanged(); };
  editor_.searchFailed = [this](const std::string& text) {
    ui_.messageBox(text, "Error", MsgIcon::Error, MsgButtons::Ok);
  };
  updateControls();
}

void SymmetryEditorView::run(const std::function<void()>& command) {
  runShowingErrors(ui_, command);
  updateControls();
}

void SymmetryEditorView::fillSubgroups() {
  if (shownLower_ == editor_.lowerBox()) return;
  shownLower_ = editor_.lowerBox();
  const QSignalBlocker block(subgroups_);
  subgroups_->clear();
  for (int e : shownLower_) {
    subgroups_->addItem(QString::fromUtf8(symmetryTypes[e].itemText.data(),
                                          static_cast<int>(symmetryTypes[e].itemText.size())));
    subgroups_->setItemData(subgroups_->count() - 1,
                            symmetryGroupPicture(typeElements(e), kPicture), Qt::DecorationRole);
  }
}

void SymmetryEditorView::updateControls() {
  const bool idle = editor_.symmetryControlsEnabled();
  {
    const QSignalBlocker block(types_);
    types_->setCurrentIndex(editor_.selectedType());
  }
  types_->setEnabled(idle);
  fillSubgroups();
  {
    const QSignalBlocker block(subgroups_);
    subgroups_->setCurrentIndex(editor_.lowerIndex());
  }
  subgroups_->update();
  size_->setText(QString::fromStdString(editor_.sizeText()));
  order_->setText(QString::fromStdString(editor_.orderText()));
  setCheckedQuietly(showSym_, !editor_.antiSymmetryShown());
  setCheckedQuietly(showAnti_, editor_.antiSymmetryShown());
  buttonGroup_->setVisible(!editor_.antiSymmetryShown());
  antiGroup_->setVisible(editor_.antiSymmetryShown());
  for (int b = 0; b < kSymmetryButtons; ++b) {
    setCheckedQuietly(buttons_[b], editor_.pressed(b));
    // Raised: the element maps the cube to its inverse; drawn with a frame.
    buttons_[b]->setAutoRaise(!editor_.raised(b));
    buttons_[b]->setIcon(icons_[b][editor_.raised(b) ? 1 : 0]);
    buttons_[b]->setEnabled(idle);
  }
  setCheckedQuietly(selfInverse_, editor_.selfInverse());
  for (int n = 1; n <= 6; ++n) setCheckedQuietly(colours_[n - 1], editor_.colorCountChecked(n));
  for (int m = 0; m < 5; ++m) setCheckedQuietly(modes_[m], static_cast<int>(editor_.mode()) == m);
  setCheckedQuietly(exact_, editor_.exact);
  setCheckedQuietly(higher_, !editor_.exact);
  setCheckedQuietly(noSelfInverse_, editor_.noSelfInverse());
  setCheckedQuietly(isomorph_, editor_.allowIsomorphics());
  setCheckedQuietly(continuous_, editor_.continuous);
  continuous_->setEnabled(idle);
  setCheckedQuietly(findGenerators_, editor_.findGenerators);
  run_->setText(QString::fromStdString(editor_.runButtonCaption()));
  run_->setEnabled(editor_.running() || control_.startUp.commands.patternStartSearch);
}

}  // namespace qd
