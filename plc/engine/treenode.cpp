/*
 * Creates syntax tree nodes and frees them from one flat list, never through child pointers, so
 * shared children are deleted once.
 */
#include "treenode.h"

std::vector<TreeNode *> to_delete;

TreeNode *TreeNode::make(Kind kind, TreeNode *c0, TreeNode *c1, TreeNode *c2)
{
    TreeNode *node = new TreeNode(kind);
    node->child[0] = c0;
    node->child[1] = c1;
    node->child[2] = c2;
    to_delete.push_back(node);
    return node;
}

void TreeNode::freeAll()
{
    for (TreeNode *node : to_delete)
        delete node;
    // Without this, a second freeAll() would delete the same nodes again.
    to_delete.clear();
}
