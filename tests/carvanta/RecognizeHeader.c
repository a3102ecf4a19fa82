/* The public header of the exported functions as a C host sees it, built
 * once per C language level; RecognizeTest calls these from C++. */
#include "carvanta/Recognize.h"

#define HEADER_NAME_JOIN(name, level) name##level
#define HEADER_NAME(name, level) HEADER_NAME_JOIN(name, level)

/* Fills every field by name with a value of its own: the points of image i
 * get x = 100 i + 10 p + 1, y = x + 0.5 and confidence x + 2 for point p; the
 * flag 7; identifiers 21 and 22, weights 31 and 32, status codes 41 and 42.
 * Returns the record's size as C sees it. */
size_t HEADER_NAME(fillRecordFromC, RECOGNIZE_HEADER_LEVEL)(RecognizeResult* record)
{
    int image;
    int point;
    for (image = 0; image < 2; ++image) {
        for (point = 0; point < 3; ++point) {
            RecognizeResultPoint* p = &record->points[image][point];
            p->x = 100 * image + 10 * point + 1;
            p->y = p->x + 0.5;
            p->confidence = (int32_t)p->x + 2;
        }
        record->id[image] = 21 + image;
        record->weight[image] = 31 + image;
        record->statusCode[image] = 41 + image;
    }
    record->flag = 7;
    return sizeof(RecognizeResult);
}

void HEADER_NAME(recognizeFromC, RECOGNIZE_HEADER_LEVEL)(const unsigned short* path1, const unsigned short* path2,
                                                        RecognizeResult* result)
{
    Recognize(path1, path2, result);
}

const char* HEADER_NAME(strReplaceFromC, RECOGNIZE_HEADER_LEVEL)(const char* text, const char* before,
                                                                const char* after)
{
    return StrReplace(text, before, after);
}
