// Every program of the preview: the interpolated colour.
#ifdef GL_ES
precision mediump float;
#endif
varying mediump vec4 color;
void main(void)
{
    gl_FragColor = color;
}
