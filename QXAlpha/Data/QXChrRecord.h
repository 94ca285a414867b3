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

// A stored record that the modes can use, else the critical error naming the file: every body-part
// type names an element or none (the battle indexes the element arrays with them), the wait count
// is above 0 (the battle divides its turn counter by it) and the height class is one the field
// has an offset for.
void QXCheckChrHead(const QXChrFileHead& a_Head, const CFILE* a_pFile);
