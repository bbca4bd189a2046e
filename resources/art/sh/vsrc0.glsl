// Path lines: the vertex placed by the view matrix, in the one colour of the draw.
#ifdef GL_ES
precision mediump float;
#endif
attribute highp vec4 vertex;
uniform highp mat4 matrix;
uniform mediump vec4 col;
varying mediump vec4 color;
void main(void)
{
    gl_Position = matrix * vertex;
    color = col;
}
