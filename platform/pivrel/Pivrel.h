// The whole base library.
#pragma once

#include "platform/pivrel/Cmalloc.h"
#include "platform/pivrel/Exception.h"
#include "platform/pivrel/TMutex.h"
#include "platform/pivrel/TObject.h"
#include "platform/pivrel/TThread.h"
