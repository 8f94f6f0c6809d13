/* Folioquill skin: a calm grey-blue face with teal accents. Loaded as a Qt style sheet. */
QWidget#Form1 {
    background: #eef1f5;
}
QGroupBox {
    background: #f7f9fb;
    border: 1px solid #c3ccd6;
    border-radius: 5px;
    margin-top: 14px;
    padding: 8px 8px 6px 8px;
    font-weight: bold;
    color: #23415c;
}
QGroupBox::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 10px;
    padding: 0 4px;
}
QRadioButton, QCheckBox {
    font-weight: normal;
    color: #1d2a36;
    spacing: 6px;
}
QPushButton {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e3e8ee);
    border: 1px solid #a9b5c2;
    border-radius: 4px;
    padding: 4px 10px;
    color: #1d2a36;
}
QPushButton:hover {
    border-color: #2a8a96;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d7eef0);
}
QPushButton:pressed {
    background: #c9e4e7;
}
QPushButton:disabled {
    color: #9aa5b1;
    border-color: #cfd6dd;
}
QPushButton#PushButton9 {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #35a3ae, stop:1 #20808b);
    border: 1px solid #1a6b74;
    color: white;
    font-weight: bold;
}
QPushButton#PushButton9:hover {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3fb3be, stop:1 #24909c);
}
QLineEdit, QPlainTextEdit {
    background: white;
    border: 1px solid #b8c3ce;
    border-radius: 3px;
    padding: 2px;
    font-weight: normal;
    selection-background-color: #2a8a96;
}
QLineEdit:disabled {
    background: #eef1f5;
    color: #7d8894;
}
QTreeWidget#ListView1 {
    background: white;
    border: 1px solid #b8c3ce;
    border-radius: 3px;
    selection-background-color: #2a8a96;
    selection-color: white;
}
QHeaderView::section {
    background: #e3e8ee;
    border: none;
    border-bottom: 1px solid #b8c3ce;
    padding: 4px;
    font-weight: bold;
    color: #23415c;
}
QProgressBar {
    border: 1px solid #a9b5c2;
    border-radius: 4px;
    background: white;
    text-align: center;
    color: #1d2a36;
}
QProgressBar::chunk {
    background: #7cc7cf;
    border-radius: 3px;
}
QTreeWidget#ListView1::item {
    padding: 2px 2px;
}
