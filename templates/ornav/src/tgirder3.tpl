// T girder 3: flange in two segments (B1, B2) and a 45-degree fillet B3 into the web
// TW-2*B1-2*B2-2*B3; the web widens at 45 degrees to a foot 2*B wide.
// Defaults: a precast T girder of about 20 m span.
// Defaults in centimetres (the section designer offers them as metres).
name T梁(底部加宽)
category 2
number 3

param H   150.0  // 梁高
param H1  15.0   // 翼缘端部厚
param H2  18.0   // 翼缘中部厚
param H3  22.0   // 翼缘根部厚
param TW  160.0  // 翼缘宽
param B1  50.0   // 翼缘外段长
param B2  10.0   // 承托长
param B3  10.0   // 腹板倒角
param B   30.0   // 底部半宽

top #TW#
bottom 2*#B#
height #H#

polygon 外轮廓
point 0-(#B#) 0-#H#/2
point #B# 0-#H#/2
point (#TW#/2-#B1#-#B2#-#B3#) #B#-(#TW#/2-#B1#-#B2#-#B3#)-#H#/2
point (#TW#/2-#B1#-#B2#-#B3#) #H#-#H3#-#B3#-#H#/2
point (#TW#/2-#B1#-#B2#-#B3#)+#B3# #H#-#H3#-#H#/2
point (#TW#/2-#B1#-#B2#-#B3#)+#B3#+#B2# #H#-#H2#-#H#/2
point #TW#/2 #H#-#H1#-#H#/2
point #TW#/2 #H#-#H#/2
point 0-(#TW#/2) #H#-#H#/2
point 0-(#TW#/2) #H#-#H1#-#H#/2
point 0-((#TW#/2-#B1#-#B2#-#B3#)+#B3#+#B2#) #H#-#H2#-#H#/2
point 0-((#TW#/2-#B1#-#B2#-#B3#)+#B3#) #H#-#H3#-#H#/2
point 0-((#TW#/2-#B1#-#B2#-#B3#)) #H#-#H3#-#B3#-#H#/2
point 0-((#TW#/2-#B1#-#B2#-#B3#)) #B#-(#TW#/2-#B1#-#B2#-#B3#)-#H#/2
point 0-(#B#) 0-#H#/2
end

// The picture's dimension lines.
hdim TW 0-(#TW#/2) #TW#/2 #H#/2+15
vdim H 0-#H#/2 #H#/2 0-(#TW#/2)-15 left
vdim H1 #H#/2-#H1# #H#/2 #TW#/2+10
vdim H2 #H#/2-#H2# #H#/2 #TW#/2-#B1# left
vdim H3 #H#/2-#H3# #H#/2 #TW#/2-#B1#-#B2#-#B3# left
hdim B1 #TW#/2-#B1# #TW#/2 #H#/2-#H3#-15 below
hdim B2 #TW#/2-#B1#-#B2# #TW#/2-#B1# #H#/2-#H3#-15 below
hdim B3 #TW#/2-#B1#-#B2#-#B3# #TW#/2-#B1#-#B2# #H#/2-#H3#-#B3#-15 below
hdim B 0 #B# 0-#H#/2-15 below
