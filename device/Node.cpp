/*
 * Builds navigation tree nodes; append adds a child at the end.
 */
#include "Node.h"

Node::Node() = default;

Node::Node(QString name, int id, int type)
    : m_name(name), m_type(type), m_id(id)
{
}

void Node::append(Node node)
{
    m_children.append(node);
}
