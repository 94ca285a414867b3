// A parsed text scene: the header, the flat material table, one record per scene object keyed by
// its node name, the names of each kind in file order, and the node hierarchy as trees. The scene
// is built once by LoadMAXScene and then only read; the object records are in MAXSceneObjects.h.
#pragma once

#include "orvel/Math/ORVMatrix.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// An owned array; its length is the count field beside it.
template <class T>
using MAXArray = std::unique_ptr<T[]>;

// One record of the material table.
struct MAXMaterial {
    float ambient[3] = {};
    float diffuse[3] = {};
    float specular[3] = {};
    float shine = 0.0f;
    float shinestrength = 0.0f;
    float transparency = 0.0f;
    float selfillum = 0.0f;
    std::int32_t twosided = 0;
    std::string mapdiffuse;  // file name of the diffuse bitmap; empty when none
    std::string mapopacity;
    std::uint32_t auxcount = 0;  // the mesh builders' light-map page count
    std::int32_t auxword = 0;    // the mesh builders' first light-map page
};

// A scene object's node, and the first part of every object record. Records are deleted through
// this base.
struct MAXNode {
    MAXNode();
    virtual ~MAXNode();
    MAXNode(const MAXNode&) = delete;
    MAXNode& operator=(const MAXNode&) = delete;

    std::string name;
    ORVMatrix tm;  // the identity until *NODE_TM sets it
    std::string parentname;
    std::vector<std::string> childnames;  // in ascending name order, filled after the whole file
    std::int32_t tmsamplecount = 0;
    MAXArray<ORVMatrix> tmsamples;
};

// One node hierarchy in pre-order; a node's position in it is its bone index.
struct MAXNodeTree {
    std::vector<std::string> names;
    std::map<std::string, std::int32_t> indices;
};

struct MAXScene {
    MAXScene();
    ~MAXScene();
    // The scene owns its tables and records; a copy would share them.
    MAXScene(const MAXScene&) = delete;
    MAXScene& operator=(const MAXScene&) = delete;

    // The record registered under the name, or null. The caller knows the record's kind from the
    // name list it took the name from.
    MAXNode* GetNode(const std::string& a_strName) const;
    // The tree that holds the node, or null.
    MAXNodeTree* GetNodeTree(const std::string& a_strName) const;

    std::int32_t firstframe = 0;
    std::int32_t lastframe = 0;
    std::int32_t framespeed = 0;
    std::int32_t framepersample = 0;
    float background[3] = {};
    float ambient[3] = {};

    // Entry 0 is the default material once a material list is read. Material reference r covers
    // the records from submaterialstart[r] on, max(1, submaterialcount[r]) of them, all of which
    // exist.
    std::int32_t materialcount = 0;
    MAXArray<MAXMaterial> materials;
    std::int32_t materialrefcount = 0;
    MAXArray<std::int32_t> submaterialstart;
    MAXArray<std::int32_t> submaterialcount;

    // std::string orders names by their bytes taken as unsigned, a prefix first.
    std::map<std::string, std::unique_ptr<MAXNode>> nodes;
    std::vector<std::string> meshnames;
    std::vector<std::string> physiquemeshnames;
    std::vector<std::string> animmeshnames;
    std::vector<std::string> lightnames;
    std::vector<std::string> cameranames;
    std::vector<std::unique_ptr<MAXNodeTree>> trees;  // one per root, in root name order
    std::map<std::string, MAXNodeTree*> nodetrees;    // into trees
    std::vector<MAXNodeTree*> meshtrees;              // into trees, first use order, no repeats
};

// Reads a scene file through the file layer (mode "rt"; a preloaded buffer reads the same). Open
// failures pass on the file layer's SystemError; a count or index the file cannot hold throws
// SystemError naming the file. The two warnings of the format (a material of an unsupported
// class, a duplicated node name) are shown in message boxes and the reading goes on.
[[nodiscard]] std::unique_ptr<MAXScene> LoadMAXScene(const char* a_szPath);
