// Lit meshes, light from the side (+X).
#ifdef GL_ES
precision mediump float;
#endif
attribute highp vec4 vertex;
attribute mediump vec3 normal;
uniform highp mat4 matrix;
uniform mediump vec4 col;
varying mediump vec4 color;
void main(void)
{
    float light = max(dot(normal, vec3(1.0, 0.0, 0.0)), 0.0);
    color = vec4(col.rgb * (0.3 + 0.7 * light), col.a);
    gl_Position = matrix * vertex;
}
