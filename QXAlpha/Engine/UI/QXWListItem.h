// An item of a list: a button with its own class identity, made by the list with the list as its
// owner and parent, so that its key and mouse codes reach the list.
#pragma once

#include "QXAlpha/Engine/UI/QXButton.h"

class QXWListItem : public QXButton {
public:
    using QXButton::QXButton;
};
