/*
 * The special members are defined here, where CImage is a complete type: the unique_ptr members
 * need that to delete a picture.
 */
#include "QXAlpha/Engine/Objects/QXResInfo.h"

#include "orvel/Pictures/CImage.h"

QXResInfo::QXResInfo(uint32_t a_nID, int32_t a_nKind, int32_t a_nNumber, int32_t a_nParam)
    : nID(a_nID), nKind(a_nKind), nNumber(a_nNumber), nParam(a_nParam)
{}

QXResInfo::~QXResInfo() = default;

QXResTicket::QXResTicket() = default;
QXResTicket::~QXResTicket() = default;
QXResTicket::QXResTicket(QXResTicket&&) noexcept = default;
QXResTicket& QXResTicket::operator=(QXResTicket&&) noexcept = default;
