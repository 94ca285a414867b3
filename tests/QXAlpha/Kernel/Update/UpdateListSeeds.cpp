// Seeds of updatelist_fuzz (each text is read as a server list and as a package list): a server
// list, and package lists of one and of several packages that replace each other's files.
#include "tests/support/FuzzSeeds.h"

namespace {

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    a_rFolder.AddText("servers.txt", "2\r\nhttp://one.example\r\n/patch/\r\nhttp://two.example\r\n\r\n");
    a_rFolder.AddText("package.txt", "1\r\n60\r\n2\r\nMap/0001.wrd 10 11\r\nField/0651.fld 24 25\r\n");
    a_rFolder.AddText("packages.txt",
                      "4\r\n58\r\n1\r\nOld/old.dat 1 2\r\n60\r\n1\r\nOwn/own.dat 3 4\r\n"
                      "61\r\n3\r\nMap/0001.wrd 10 11\r\nNetDat/Num.dat_ 12 13\r\nDrv/libOrvD3DDrv.so 14 15\r\n"
                      "62\r\n3\r\nNetDat/Num.dat_ 20 21\r\nMap/0001.wrd 22 23\r\nField/0651.fld 24 25\r\n");
}

const FuzzSeedRegistration kRegistration("updatelist_fuzz", &WriteSeeds);

}  // namespace
