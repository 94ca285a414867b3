// libjpeg's data source and destination over an engine file handle. Data moves in 4096-byte
// blocks. A source that finds no data at the start is libjpeg's error "Empty input file"; data
// that ends early is its warning "Premature end of JPEG file", after which decoding ends cleanly.
//
// A file-layer failure (SystemError from Cfread or Cfwrite) must not cross libjpeg's C frames: the
// callbacks catch it and raise libjpeg's read or write error instead. When the caller points
// client_data at a std::exception_ptr, the failure is kept there so that the caller can rethrow it
// once it has left libjpeg.
#pragma once

#include "orvel/Files/ORVFile.h"

struct jpeg_decompress_struct;
struct jpeg_compress_struct;

void jpeg_cfile_src(jpeg_decompress_struct* cinfo, CFILE* fp);
void jpeg_cfile_dest(jpeg_compress_struct* cinfo, CFILE* fp);
