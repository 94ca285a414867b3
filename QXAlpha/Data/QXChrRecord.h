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

// A party character's body-part types are none or positive (an assertion per type); every
// record's types name an element or none, else the critical error naming the file.
void QXCheckBodyTypes(const QXChrParam& a_Prm, const CFILE* a_pFile);
