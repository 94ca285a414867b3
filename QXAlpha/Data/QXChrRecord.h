// The character fields that character files and save files store alike, between a record and its
// packed form, and the checks of a record read from either.
#pragma once

#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Data/QXDataFileRows.h"
#include "orvel/Files/ORVFile.h"

// Every stored field but the id, from the packed form into the record (the name's 100 bytes;
// the record's last name byte is left as it is).
void QXCopyChrHead(QXChrParam& a_Prm, const QXChrFileHead& a_Head);
// Every stored field, the id included, from the record into the packed form.
void QXStoreChrHead(QXChrFileHead& a_Head, const QXChrParam& a_Prm);

// The listed record as a save's stored record makes it: every stored field but the id taken over,
// current TP and HP full.
QXChrParam QXSavedChr(const QXChrParam& a_rListed, const QXChrSaveRecord& a_rRecord);

// A record read from a character file or a save that the modes can use by its own fields
// (QXChrParam::FindFault), else the critical error naming the file, the character and what is
// wrong with it.
void QXCheckChrRecord(const QXChrParam& a_rPrm, const CFILE* a_pFile);
